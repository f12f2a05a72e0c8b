/*
 * Defines the titles and the fallback label that the report classes fetch through LoadResString,
 * each keyed by its name.
 */
#include "exchange/reports/report_strings.h"

namespace gs {

const ResourceString SValidationReportTitle{"SValidationReportTitle", u"Glossant Validation report"};
const ResourceString STmStatisticsTitle{"STmStatisticsTitle", u"Glossant Translation Memory statistics"};
const ResourceString STmUserDefinedLanguage{"STmUserDefinedLanguage", u"User defined"};

}  // namespace gs
