// The GuiRoot's by-id operations, one row each: the result, the name, the
// parameters (the widget id first, then the forwarded operation's own), the
// call on the widget that has the id, and the answer when none has it
// (empty for the operations without a result). GuiRoot.h declares them
// from this table and GuiRootById.cpp defines them from it.
#pragma once

// clang-format off
#define GUI_BY_ID_OPERATIONS(OP)                                                                                   \
  OP(void, SetTextById, (const char* id, const char* text), widget->SetText(text), )                              \
  OP(const char*, GetTextById, (const char* id), widget->GetText(), "")                                           \
  OP(void, SetXById, (const char* id, float x), widget->SetX(x), )                                                 \
  OP(void, SetYById, (const char* id, float y), widget->SetY(y), )                                                 \
  OP(float, GetXById, (const char* id), widget->GetX(), 0.0f)                                                      \
  OP(float, GetYById, (const char* id), widget->GetY(), 0.0f)                                                      \
  OP(void, SetWidthById, (const char* id, float w), widget->SetWidth(w), )                                         \
  OP(void, SetHeightById, (const char* id, float h), widget->SetHeight(h), )                                       \
  OP(float, GetWidthById, (const char* id), widget->GetWidth(), 0.0f)                                              \
  OP(float, GetHeightById, (const char* id), widget->GetHeight(), 0.0f)                                            \
  OP(void, SetFrameStyleById, (const char* id, bool flag), widget->SetFrameStyle(flag), )                          \
  OP(bool, GetFrameStyleById, (const char* id), widget->GetFrameStyle(), false)                                    \
  OP(void, SetAuxFlagById, (const char* id, bool flag), widget->SetAuxFlag(flag), )                                \
  OP(bool, GetAuxFlagById, (const char* id), widget->GetAuxFlag(), false)                                          \
  OP(void, SetImageById, (const char* id, TextureHandle image), widget->SetImage(image), )                         \
  OP(void, SetShowImageById, (const char* id, bool flag), widget->SetShowImage(flag), )                            \
  OP(TextureHandle, GetImageById, (const char* id), widget->GetImage(), TextureHandle())                           \
  OP(bool, GetShowImageById, (const char* id), widget->GetShowImage(), false)                                      \
  OP(void, SetActiveById, (const char* id, bool flag), widget->SetActive(flag), )                                  \
  OP(bool, IsActiveById, (const char* id), widget->IsActive(), false)                                              \
  OP(void, SetEnabledById, (const char* id, bool flag), widget->SetEnabled(flag), )                                \
  OP(bool, IsEnabledById, (const char* id), widget->IsEnabled(), false)                                            \
  OP(void, SetVisibleById, (const char* id, bool flag), flag ? widget->Show() : widget->Hide(), )                  \
  OP(bool, IsVisibleById, (const char* id), widget->IsVisible(), false)                                            \
  OP(void, SetStyleById, (const char* id, int style), widget->SetStyle(style), )                                   \
  OP(int, GetStyleById, (const char* id), widget->GetStyle(), 0)                                                   \
  OP(void, SetCheckedById, (const char* id, int value), widget->SetChecked(value), )                               \
  OP(int, GetCheckedById, (const char* id), widget->GetChecked(), 0)                                               \
  OP(void, FitToParentById, (const char* id, bool flag), widget->FitToParent(flag), )                              \
  OP(void, SetCenterTextById, (const char* id, bool flag), widget->SetCenterText(flag), )                          \
  OP(bool, GetCenterTextById, (const char* id), widget->GetCenterText(), false)                                    \
  OP(void, SetJustifyById, (const char* id, bool flag), widget->SetJustify(flag), )                                \
  OP(bool, GetJustifyById, (const char* id), widget->GetJustify(), false)                                          \
  OP(void, SetRangeById, (const char* id, int range), widget->SetRange(range), )                                   \
  OP(int, GetRangeById, (const char* id), widget->GetRange(), 0)                                                   \
  OP(void, SetValueById, (const char* id, int value), widget->SetValue(value), )                                   \
  OP(int, GetValueById, (const char* id), widget->GetValue(), 0)                                                   \
  OP(void, AddMarkById, (const char* id, int value), widget->AddMark(value), )                                     \
  OP(int, GetMarkById, (const char* id, int index), widget->GetMark(index), -1)                                    \
  OP(void, RemoveMarkById, (const char* id, int value), widget->RemoveMark(value), )                               \
  OP(void, ClearMarksById, (const char* id), widget->ClearMarks(), )                                               \
  OP(void, AddItemById, (const char* id, const char* item), widget->AddItem(item), )                               \
  OP(const char*, GetItemById, (const char* id, int index), widget->GetItem(index), "")                            \
  OP(void, RemoveItemById, (const char* id, int index), widget->RemoveItem(index), )                               \
  OP(int, GetItemCountById, (const char* id), widget->GetItemCount(), -1)                                          \
  OP(int, GetSelectionById, (const char* id), widget->GetSelection(), -1)                                          \
  OP(void, SetSelectionById, (const char* id, int index), widget->SetSelection(index), )                           \
  OP(void, ClearItemsById, (const char* id), widget->ClearItems(), )                                               \
  OP(void, AddFolderById, (const char* id, const char* path), widget->AddFolder(path), )                           \
  OP(void, RenameFolderById, (const char* id, const char* path, const char* name),                                 \
     widget->RenameFolder(path, name), )                                                                           \
  OP(bool, IsFolderExpandedById, (const char* id, const char* path), widget->IsFolderExpanded(path), false)        \
  OP(void, SetFolderExpandedById, (const char* id, const char* path, int state),                                   \
     widget->SetFolderExpanded(path, state), )                                                                     \
  OP(void, AddEntryById, (const char* id, const char* folderPath, const char* name, intptr_t value),               \
     widget->AddEntry(folderPath, name, value), )                                                                  \
  OP(void, RemoveFolderById, (const char* id, const char* path), widget->RemoveFolder(path), )                     \
  OP(void, GetSelectedEntryById, (const char* id, std::string& name, std::string& path, intptr_t& value),          \
     widget->GetSelectedEntry(name, path, value), )                                                                \
  OP(void, SelectEntryById, (const char* id, const char* name, const char* folderPath),                            \
     widget->SelectEntry(name, folderPath), )                                                                      \
  OP(void, RemoveEntryById, (const char* id, const char* name, const char* folderPath),                            \
     widget->RemoveEntry(name, folderPath), )                                                                      \
  OP(void, BeginEntryEnumById, (const char* id, const char* path), widget->BeginEntryEnum(path), )                 \
  OP(bool, NextEntryById, (const char* id, std::string& name, std::string& path, intptr_t& value),                 \
     widget->NextEntry(name, path, value), false)                                                                  \
  OP(void, SetColorById, (const char* id, float r, float g, float b, float a), widget->SetColor(r, g, b, a), )     \
  OP(Color4, GetColorById, (const char* id), widget->GetColor(), Color4())                                         \
  OP(void, SetFocusedById, (const char* id, bool flag), widget->SetFocused(flag), )                                \
  OP(bool, IsFocusedById, (const char* id), widget->IsFocused(), false)                                            \
  OP(int, GetChildCountById, (const char* id), widget->GetChildCount(), 0)                                         \
  OP(void, FocusFirstById, (const char* id), widget->FocusFirst(), )
// clang-format on
