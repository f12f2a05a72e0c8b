// The control classes the component mappings name: labels, edits, panels,
// bars, buttons, group boxes, pictures, notebooks, tab controls with their
// sheets, the common controls, lists, combo boxes, scroll bars, the data,
// report and sample controls. Each gives its display name, its type keyword
// and its initial size; the page control and its tab sheets also give the
// sheet structure the hotkey rule counts by, and the caption controls the
// room their text needs beside it.
#pragma once

#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/button_image_controls.h"
#include "formmodel/controls/notebook_controls.h"
#include "formmodel/controls/list_view_controls.h"
#include "formmodel/controls/tree_bar_controls.h"
#include "formmodel/controls/common_controls.h"
#include "formmodel/controls/picture_shape_controls.h"
#include "formmodel/controls/data_controls.h"
#include "formmodel/controls/report_controls.h"

namespace gs {

// Enters every class above that a form can hold (idempotent).
void RegisterStandardControlClasses();

}  // namespace gs
