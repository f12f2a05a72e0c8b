#include "project/project_targets.h"
