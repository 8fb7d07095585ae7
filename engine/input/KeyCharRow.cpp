/*
 * Holds the fixed table that InputDevice::GetKeyChar searches from the top to turn a scan code
 * into a character. It is constant data without code, and a scan code that is not listed types
 * nothing.
 */
#include "engine/input/KeyCharRow.h"

#include "platform/dinput/DInput.h"

// The order matters: rows 27 (Q) to 52 (M) must remain the 26 letters, because GetKeyChar applies
// CapsLock by row number. A row inserted above them means moving kFirstLetterRow and
// kLastLetterRow as well. Keypad keys and the space bar repeat one character, so Shift does not
// change them.
const KeyCharRow kKeyCharRows[63] = {
    {DIK_NUMPAD0, '0', '0'},  {DIK_NUMPAD1, '1', '1'}, {DIK_NUMPAD2, '2', '2'},  {DIK_NUMPAD3, '3', '3'},
    {DIK_NUMPAD4, '4', '4'},  {DIK_NUMPAD5, '5', '5'}, {DIK_NUMPAD6, '6', '6'},  {DIK_NUMPAD7, '7', '7'},
    {DIK_NUMPAD8, '8', '8'},  {DIK_NUMPAD9, '9', '9'}, {DIK_SUBTRACT, '-', '-'}, {DIK_ADD, '+', '+'},
    {DIK_MULTIPLY, '*', '*'}, {DIK_DIVIDE, '/', '/'},  {DIK_DECIMAL, '.', '.'},  {DIK_0, '0', ')'},
    {DIK_1, '1', '!'},        {DIK_2, '2', '"'},       {DIK_3, '3', '#'},        {DIK_4, '4', '$'},
    {DIK_5, '5', '%'},        {DIK_6, '6', '^'},       {DIK_7, '7', '&'},        {DIK_8, '8', '*'},
    {DIK_9, '9', '('},        {DIK_MINUS, '-', '_'},   {DIK_EQUALS, '=', '+'},   {DIK_Q, 'q', 'Q'},
    {DIK_W, 'w', 'W'},        {DIK_E, 'e', 'E'},       {DIK_R, 'r', 'R'},        {DIK_T, 't', 'T'},
    {DIK_Y, 'y', 'Y'},        {DIK_U, 'u', 'U'},       {DIK_I, 'i', 'I'},        {DIK_O, 'o', 'O'},
    {DIK_P, 'p', 'P'},        {DIK_A, 'a', 'A'},       {DIK_S, 's', 'S'},        {DIK_D, 'd', 'D'},
    {DIK_F, 'f', 'F'},        {DIK_G, 'g', 'G'},       {DIK_H, 'h', 'H'},        {DIK_J, 'j', 'J'},
    {DIK_K, 'k', 'K'},        {DIK_L, 'l', 'L'},       {DIK_Z, 'z', 'Z'},        {DIK_X, 'x', 'X'},
    {DIK_C, 'c', 'C'},        {DIK_V, 'v', 'V'},       {DIK_B, 'b', 'B'},        {DIK_N, 'n', 'N'},
    {DIK_M, 'm', 'M'},        {0x27, ';', ':'},        {0x28, '\'', '"'},        {0x2B, '\\', '|'},
    {0x35, '/', '?'},         {0x39, ' ', ' '},        {0x1A, '[', '{'},         {0x1B, ']', '}'},
    {0x33, ',', '<'},         {0x34, '.', '>'},        {0x29, '`', '~'},
};
