/*
 * Defines two report and statistics texts, the first with a %s placeholder to fill.
 */
#include "project/document/document_command_strings.h"

namespace gs {

const ResourceString SReportFileMissing{"SReportFileMissing", u"Report file \"%s\" does not exists"};
const ResourceString SProjectStatisticsTitle{"SProjectStatisticsTitle", u"Glossant Project statistics"};

}  // namespace gs
