// Titles and texts of the XML reports.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SValidationReportTitle;
extern const ResourceString STmStatisticsTitle;
extern const ResourceString STmUserDefinedLanguage;

}  // namespace gs
