// DirectInput 8 shaped keyboard and mouse over SDL2 events. Devices see the
// events through an SDL event watch, so they work whoever pumps the events;
// a device set to the foreground level is lost when a window of ours loses
// the focus and must be acquired again.
#pragma once

#include <cstdint>

#include "platform/system/System.h"

struct GUID {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
};
typedef const GUID& REFGUID;
typedef const GUID& REFIID;

const HRESULT DI_OK = 0, DI_BUFFEROVERFLOW = 1;
const HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001E);
const HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000C);
const HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005);
const HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057);
const HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015);
const HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207);
const HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154);

extern const GUID IID_IDirectInput8A, GUID_SysKeyboard, GUID_SysMouse, DIPROP_BUFFERSIZE;

// ---- Formats, properties and records ----------------------------------------
struct DIDATAFORMAT {
  DWORD dwSize, dwDataSize;  // dwDataSize: the bytes GetDeviceState fills
};
extern const DIDATAFORMAT c_dfDIKeyboard;  // 256 key bytes
extern const DIDATAFORMAT c_dfDIMouse;     // DIMOUSESTATE

struct DIPROPHEADER {
  DWORD dwSize, dwHeaderSize, dwObj, dwHow;
};
struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};
const DWORD DIPH_DEVICE = 0;

// Relative movement since the last read; the wheel moves 120 a notch.
struct DIMOUSESTATE {
  int32_t lX, lY, lZ;
  BYTE rgbButtons[4];  // left, right, middle, fourth; 0x80 while held
};
static_assert(sizeof(DIMOUSESTATE) == 16, "DIMOUSESTATE is 16 bytes");

// The offsets of the buttons' bytes in DIMOUSESTATE: what a buffered mouse
// event names in dwOfs.
const DWORD DIMOFS_BUTTON0 = 12, DIMOFS_BUTTON1 = 13, DIMOFS_BUTTON2 = 14, DIMOFS_BUTTON3 = 15;

// One buffered event: dwOfs is the DIK_ code of a key or the DIMOFS_ offset
// of a mouse button, the low byte of dwData has 0x80 set for a key or
// button going down. dwTimeStamp is when the event arrived, on the
// millisecond clock (timeGetTime) taken modulo 2^32.
struct DIDEVICEOBJECTDATA {
  uint32_t dwOfs, dwData, dwTimeStamp, dwSequence, uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20, "DIDEVICEOBJECTDATA is 20 bytes");

const DWORD DISCL_EXCLUSIVE = 0x1, DISCL_NONEXCLUSIVE = 0x2, DISCL_FOREGROUND = 0x4, DISCL_BACKGROUND = 0x8;
const DWORD DIRECTINPUT_VERSION = 0x0800;

// ---- Interfaces ----------------------------------------------------------------
class IDirectInputDevice8A {
 public:
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  // DIPROP_BUFFERSIZE with a DIPROPDWORD: the events kept between reads.
  virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  // Takes up to *count buffered events (oldest first); *count gets the number.
  virtual HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) = 0;
  virtual unsigned long Release() = 0;

 protected:
  virtual ~IDirectInputDevice8A() = default;
};

class IDirectInput8A {
 public:
  virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** result, void* outer) = 0;
  virtual unsigned long Release() = 0;

 protected:
  virtual ~IDirectInput8A() = default;
};

HRESULT DirectInput8Create(HMODULE instance, DWORD version, REFIID interfaceId, void** result, void* outer);

// ---- Keyboard toggles ----------------------------------------------------------
const int VK_CAPITAL = 0x14;
// Bit 0x8000 while the key is held, bit 1 while its toggle is on (CapsLock only).
short GetKeyState(int virtualKey);

// ---- DirectInput scan codes (set 1) ---------------------------------------------
const int DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
          DIK_6 = 0x07;
const int DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C, DIK_EQUALS = 0x0D;
const int DIK_BACK = 0x0E, DIK_TAB = 0x0F, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12, DIK_R = 0x13,
          DIK_T = 0x14;
const int DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19, DIK_LBRACKET = 0x1A;
const int DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D, DIK_A = 0x1E, DIK_S = 0x1F,
          DIK_D = 0x20;
const int DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25, DIK_L = 0x26;
const int DIK_SEMICOLON = 0x27, DIK_APOSTROPHE = 0x28, DIK_GRAVE = 0x29, DIK_LSHIFT = 0x2A,
          DIK_BACKSLASH = 0x2B;
const int DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30, DIK_N = 0x31, DIK_M = 0x32;
const int DIK_COMMA = 0x33, DIK_PERIOD = 0x34, DIK_SLASH = 0x35, DIK_RSHIFT = 0x36, DIK_MULTIPLY = 0x37;
const int DIK_LMENU = 0x38, DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A, DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D;
const int DIK_F4 = 0x3E, DIK_F5 = 0x3F, DIK_F6 = 0x40, DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43;
const int DIK_F10 = 0x44, DIK_NUMLOCK = 0x45, DIK_SCROLL = 0x46, DIK_NUMPAD7 = 0x47, DIK_NUMPAD8 = 0x48;
const int DIK_NUMPAD9 = 0x49, DIK_SUBTRACT = 0x4A, DIK_NUMPAD4 = 0x4B, DIK_NUMPAD5 = 0x4C, DIK_NUMPAD6 = 0x4D;
const int DIK_ADD = 0x4E, DIK_NUMPAD1 = 0x4F, DIK_NUMPAD2 = 0x50, DIK_NUMPAD3 = 0x51, DIK_NUMPAD0 = 0x52;
const int DIK_DECIMAL = 0x53, DIK_OEM_102 = 0x56, DIK_F11 = 0x57, DIK_F12 = 0x58, DIK_F13 = 0x64;
const int DIK_F14 = 0x65, DIK_F15 = 0x66, DIK_KANA = 0x70, DIK_ABNT_C1 = 0x73, DIK_CONVERT = 0x79;
const int DIK_NOCONVERT = 0x7B, DIK_YEN = 0x7D, DIK_ABNT_C2 = 0x7E, DIK_NUMPADEQUALS = 0x8D;
const int DIK_PREVTRACK = 0x90, DIK_STOP = 0x95, DIK_NEXTTRACK = 0x99, DIK_NUMPADENTER = 0x9C;
const int DIK_RCONTROL = 0x9D, DIK_MUTE = 0xA0, DIK_CALCULATOR = 0xA1, DIK_PLAYPAUSE = 0xA2;
const int DIK_MEDIASTOP = 0xA4, DIK_VOLUMEDOWN = 0xAE, DIK_VOLUMEUP = 0xB0, DIK_WEBHOME = 0xB2;
const int DIK_NUMPADCOMMA = 0xB3, DIK_DIVIDE = 0xB5, DIK_SYSRQ = 0xB7, DIK_RMENU = 0xB8, DIK_PAUSE = 0xC5;
const int DIK_HOME = 0xC7, DIK_UP = 0xC8, DIK_PRIOR = 0xC9, DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_END = 0xCF;
const int DIK_DOWN = 0xD0, DIK_NEXT = 0xD1, DIK_INSERT = 0xD2, DIK_DELETE = 0xD3, DIK_LWIN = 0xDB;
const int DIK_RWIN = 0xDC, DIK_APPS = 0xDD, DIK_POWER = 0xDE, DIK_SLEEP = 0xDF, DIK_WEBSEARCH = 0xE5;
const int DIK_WEBFAVORITES = 0xE6, DIK_WEBREFRESH = 0xE7, DIK_WEBSTOP = 0xE8, DIK_WEBFORWARD = 0xE9;
const int DIK_WEBBACK = 0xEA, DIK_MYCOMPUTER = 0xEB, DIK_MAIL = 0xEC, DIK_MEDIASELECT = 0xED;
const int DIK_BACKSPACE = DIK_BACK, DIK_NUMPADSTAR = DIK_MULTIPLY, DIK_LALT = DIK_LMENU, DIK_RALT = DIK_RMENU;
const int DIK_CAPSLOCK = DIK_CAPITAL, DIK_NUMPADMINUS = DIK_SUBTRACT, DIK_NUMPADPLUS = DIK_ADD;
const int DIK_NUMPADPERIOD = DIK_DECIMAL, DIK_NUMPADSLASH = DIK_DIVIDE, DIK_UPARROW = DIK_UP;
const int DIK_DOWNARROW = DIK_DOWN, DIK_LEFTARROW = DIK_LEFT, DIK_RIGHTARROW = DIK_RIGHT;
const int DIK_PGUP = DIK_PRIOR, DIK_PGDN = DIK_NEXT;
