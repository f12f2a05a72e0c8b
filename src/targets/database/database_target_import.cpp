// The status that translations taken from a database get. Kept apart from
// the units that include the connection layer: the options' own database
// type list names its values as that layer does.
#include "project/options/options.h"
#include "targets/database/database_target.h"

namespace gs {

TTranslationStatus DatabaseImportStatus() {
  const TOptions* options = GlobalOptions();
  return static_cast<TTranslationStatus>(options ? options->Settings.ImportStatus : tsAutoTranslated);
}

}  // namespace gs
