/*
 * Raises run-time error 91 from the panel accessor while no panel is set, and decides the
 * firmware-3.50 layout from the converter's identity.
 */
#include "teska/editors/editor_context.h"

#include "teska/mdd/mdd_texts.h"

namespace teska {

EditPanel& EditorContext::editPanel() const {
  if (!panel)
    throw rt::Error(kErrObjectNotSet, rt::programTitle(),
                    "Object variable or With block variable not set");
  return *panel;
}

bool EditorContext::layout350() const {
  return identity && f_Bol_Layout350(identity->Model, identity->Version);
}

}  // namespace teska
