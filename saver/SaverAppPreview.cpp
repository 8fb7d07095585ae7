/*
 * Draws a still picture in the preview window, loaded at WM_CREATE and painted over the client
 * area on WM_PAINT, and hands password changes to the system dialog.
 */
#include "platform/gdi/Gdi.h"
#include "platform/password/Password.h"
#include "saver/ArchivePicture.h"
#include "saver/SaverApp.h"

LRESULT SaverApp::HandlePreviewMessage(HWND window, UINT message) {
  if (message == WM_CREATE) {
    LoadArchivePicture("Data/Bitmap/Preview.bmp", &previewPicture);
    return 0;
  }
  // BeginPaint also validates the window; without it WM_PAINT would keep coming.
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window, &paint);
  RECT client;
  if (context && GetClientRect(window, &client))
    previewPicture.Draw(context, 0, 0, client.right, client.bottom);
  EndPaint(window, &paint);
  return 0;
}

void SaverApp::ChangePassword() { PwdChangePasswordA("SCRSAVE", parentWindow, 0, 0); }
