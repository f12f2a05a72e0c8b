// The targets that stand for a development project (Visual Basic, MobileVB,
// Java, .NET, Symbian) rather than a single file, and project groups whose
// member projects are folders of their own.
#pragma once

namespace gs {}  // namespace gs
