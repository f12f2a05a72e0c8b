// What the entry points that run the program's own classes share: the
// classes registered as gsbuild registers them, console options, a private
// work folder (removed at exit) that each input is written into, and the
// scan, translation and build of a one-language project over the input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/program_classes.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/options/options.h"

namespace gs::fuzzing {

inline std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

// Registers the program's classes, installs console options (the caller
// may change them) and makes the work folder "gs-<name>-fuzz-XXXXXX" in the
// temporary folder; without it every input is passed over.
inline TOptions& InitializeProgram(const char* name) {
  RegisterProgramClasses();
  static std::unique_ptr<TOptions> options = std::make_unique<TOptions>(omConsole);
  SetGlobalOptions(options.get());
  std::string pattern = (std::filesystem::temp_directory_path() / ("gs-" + std::string(name) + "-fuzz-XXXXXX")).string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit([] {
    std::error_code ec;
    if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
  });
  return *options;
}

// The bytes as a file of the work folder; its path, or empty when there is
// no work folder.
inline std::string WriteInput(const char* fileName, const std::uint8_t* data, std::size_t size) {
  if (WorkFolder().empty()) return {};
  const std::string path = WorkFolder() + "/" + fileName;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Every row of the document given the text as its translation into the
// first language, marked translated.
inline void TranslateEveryRow(TDocument& document, const char16_t* text) {
  TRowList rows;
  document.CollectRows(rows);
  for (int i = 0; i < rows.Count(); ++i) {
    TTranslation* translation = rows.GetRow(i)->GetTranslation(0);
    if (!translation) continue;
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
}

// A new target of class T in the document, reading the file at path.
template <class T>
T* AddTarget(TDocument& document, const std::string& path) {
  auto target = std::make_unique<T>();
  T* raw = target.get();
  raw->SetParent(&document, std::move(target));
  raw->SetFileName(path);
  return raw;
}

// A project of the work folder with German as its one language and the
// targets addTargets puts into it, scanned, every row translated into the
// text, and built. The program's own errors are what a hostile input may
// rightly cause; anything else reaches the fuzzer.
template <class AddTargets>
void ScanTranslateBuild(const char16_t* text, AddTargets addTargets) {
  try {
    auto document = std::make_unique<TDocument>();
    document->SetFileName(WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->SetCurrentLanguageIndex(0);
    addTargets(*document);
    document->Scan();
    TranslateEveryRow(*document, text);
    document->BuildTarget(nullptr, 0);
    TDocument::Release(std::move(document));
  } catch (const Exception&) {
  }
}

}  // namespace gs::fuzzing
