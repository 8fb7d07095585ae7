// A node type's editable parameters, declared once and bound to one node's
// members at a time, so that the scene writer, the scene reader and the editor
// handle them without code of the type's own. A subclass per type declares the
// rows and binds them; a derived type's table declares and binds its base's
// rows first.
#pragma once

#include <vector>

#include "scene/ParamRecord.h"

class BaseWidget;
class SceneNode;
class TextFileWriter;
class TiXmlElement;
struct FileParam;

class ParamTable {
 public:
  ParamTable() = default;
  ParamTable(const ParamTable&) = delete;
  ParamTable& operator=(const ParamTable&) = delete;
  ~ParamTable() = default;

  // Appends the rows with AddParam in their fixed order.
  virtual void Declare() {}
  // Bind with a row counter that starts at 0; without an owner every row is
  // left unbound.
  virtual void BindAll();
  // Points each row, in declaration order, at the owner's member, advancing
  // the counter.
  virtual void Bind(int& counter) {}

  // Declare, the first time only: a second declaration would repeat every row.
  void DeclareOnce();
  void AddParam(int kind, const char* name, const char* group);
  // The node the next BindAll binds the rows to.
  void SetOwner(SceneNode* node) { owner_ = node; }
  SceneNode* GetOwner() const { return owner_; }

  // Every bound row's value from the node's "Properties" element; a missing
  // element leaves its member as it was.
  void Read(const TiXmlElement* properties);
  // Every bound row at the indent level.
  void Write(TextFileWriter& writer, int indent);

  // ---- Editor panel ---------------------------------------------------------
  // The table's rollouts inside the panel: one per run of rows of one group,
  // captioned with it, each row a label and a value widget whose id the row
  // keeps. Nothing for an empty panel id; ids are made even when no panel
  // exists (the screensaver builds no GUI).
  void BuildRollouts(const char* panelId);
  // The shown node's values in the widgets. The table is bound to the node
  // first: saving a scene leaves it bound to the last node written.
  void UpdateWidgets(SceneNode* shown);
  // This input step's events on the widgets into the shown node's members
  // (bound first, as above): Enter takes a field's text, a double click on a
  // colour swatch opens the colour picker on it, a click takes a check box
  // or chooses a file; then the node applies its properties. The swatches
  // follow their colours every step, so they follow the picker live.
  void HandleWidgetEvents(SceneNode* shown);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const ParamRecord& RowAt(int i) const { return rows_[i]; }

 protected:
  // Binds the row at the counter, if there is one, and advances the counter.
  void BindNext(int& counter, void* member);
  // The group of members that several types keep in the same layout: a file,
  // a colour and two four-byte members, bound to the next four rows.
  void BindTextureGroup(int& counter, FileParam* file, float* color, void* first, void* second);

 private:
  void ReadRow(const TiXmlElement* properties, const ParamRecord& row);
  void WriteRow(TextFileWriter& writer, int indent, const ParamRecord& row);
  void BindTo(SceneNode* node);
  // The rows from `first` on that share its group, in one rollout; the
  // index of the row after them.
  int BuildRollout(BaseWidget* panel, const char* panelId, int first);
  void AddValueWidget(BaseWidget* rollout, const ParamRecord& row, float y);
  void ShowRow(const ParamRecord& row);
  void TakeText(const ParamRecord& row);
  void PickColor(const ParamRecord& row);
  void TakeClick(ParamRecord& row);
  void ChooseFile(ParamRecord& row);

  SceneNode* owner_ = nullptr;
  std::vector<ParamRecord> rows_;
  bool declared_ = false;
};
