/*
 * Maps a translation's status to that of a memory entry and holds the message for a memory that is
 * not available.
 */
#include "foundation/tm_types.h"

namespace gs {

const ResourceString STmNotAvailable{"STmNotAvailable", u"This translation memory is currently not available"};

TTmStatus TmStatusOf(TTranslationStatus status) {
  switch (status) {
    case tsTranslated:
      return tmsTranslated;
    case tsQAed:
      return tmsQA;
    case tsReady:
      return tmsReady;
    default:
      return tmsInvalid;
  }
}

}  // namespace gs
