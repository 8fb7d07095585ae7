// The forwarders of the by-id table: the first widget with the id, depth
// first, gets the operation; without one a getter answers the table's value
// and the id is noted as missing.
#include "gui/GuiRoot.h"

#define GUI_DEFINE_BY_ID(Result, Name, Params, Call, Unknown) \
  Result GuiRoot::Name Params {                               \
    BaseWidget* widget = FindById(id);                        \
    if (!widget) {                                            \
      NoteMissingId(id);                                      \
      return Unknown;                                         \
    }                                                         \
    return Call;                                              \
  }
GUI_BY_ID_OPERATIONS(GUI_DEFINE_BY_ID)
#undef GUI_DEFINE_BY_ID
