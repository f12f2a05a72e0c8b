// A translation memory that records what an import gives it: the pairs,
// the documents and the progress reports; one text can be made to fail
// through the engine's error report.
#pragma once

#include <utility>
#include <vector>

#include "platform/unicode.h"
#include "project/options/translation_memory.h"

namespace gs::testing {

class TMemoryDouble : public TTranslationMemory {
 public:
  struct Pair {
    WideString Native;
    AnsiString NativeCode;
    WideString Translation;
    AnsiString TranslationCode;
  };
  std::vector<Pair> Pairs;
  std::vector<std::pair<std::int64_t, std::int64_t>> Progress;
  int Documents = 0;
  WideString DocumentName;
  WideString FailOn;
  std::int64_t CancelAt = -1;

  bool IsOpen() const override { return true; }
  void Open(bool, bool) override {}
  void Close() override {}
  bool ReportImportProgress(std::int64_t total, std::int64_t position) override {
    Progress.emplace_back(total, position);
    return CancelAt >= 0 && position >= CancelAt;
  }

 protected:
  void EngineTranslate(const WideString&, const AnsiString&, const AnsiString&, const TMatchHandler&) override {}
  bool EngineAddTranslation(const WideString& native, const AnsiString& nativeCode, const WideString& translation,
                            const AnsiString& translationCode, TTmStatus, const WideString&) override {
    if (!FailOn.empty() && translation == FailOn) {
      ReportError(u"cannot store " + translation);
      return false;
    }
    Pairs.push_back({native, nativeCode, translation, translationCode});
    return true;
  }
  void EngineBeginDocument(const WideString& name, const AnsiString&) override {
    ++Documents;
    DocumentName = name;
  }
};

}  // namespace gs::testing
