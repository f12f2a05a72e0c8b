// What the project tree asks of its document and of its targets: the
// tree's units see the full document and target classes through this one
// header.
#pragma once

#include "project/document/document.h"
#include "project/targets/targets.h"
