// User-visible texts of the document's target, language, report and print
// commands.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SReportFileMissing;
extern const ResourceString SProjectStatisticsTitle;

}  // namespace gs
