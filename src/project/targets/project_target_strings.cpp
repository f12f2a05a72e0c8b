/*
 * Defines the texts of the project targets, node editors and data formats, each pairing an
 * identifier spelled like its variable with the English wording.
 */
#include "project/targets/project_target_strings.h"

namespace gs {

// The ampersand marks the letter after it as the label's keyboard shortcut, here P.
const ResourceString SProjectTargetFilesLabel{"SProjectTargetFilesLabel", u"&Project files:"};

const ResourceString SNodeEditorParentIsNil{"SNodeEditorParentIsNil", u"Parent is nil"};
const ResourceString SNodeEditorNodeIsNil{"SNodeEditorNodeIsNil", u"Node is nil"};
const ResourceString SParentItemLoop{"SParentItemLoop", u"An item can not be moved below itself"};
const ResourceString SParentItemNotOwned{"SParentItemNotOwned",
                                         u"An item without parent must be handed over with its ownership"};

const ResourceString SDataFormatBinary{"SDataFormatBinary", u"Binary"};
const ResourceString SDataFormatImage{"SDataFormatImage", u"Image"};
const ResourceString SDataFormatText{"SDataFormatText", u"Text"};
const ResourceString SDataFormatSource{"SDataFormatSource", u"Source code"};

}  // namespace gs
