// The start-up calls of the engine memories, in a header light enough for
// program mains that also see the options.
#pragma once

namespace gs {

class TTranslationMemories;

// Adds the default memory (the embedded engine in the user's data folder)
// to a list that has none, and registers the memories' similarity component
// in the user's registry store once (correlator_component.h).
void EnsureDefaultTranslationMemory(TTranslationMemories& memories);
// Makes the options file's memories engine memories (called once at
// start-up, before the options are read).
void RegisterEngineTranslationMemories();

}  // namespace gs
