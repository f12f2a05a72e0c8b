// Doubles for the translation commands: an in-process memory with a table
// of matches, a recording machine translator, and scripted "Select
// Translation" and Yes/No/All dialogs.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "project/options/machine_translation.h"
#include "tm/bridge/tm_front_end.h"
#include "project/options/translation_memory.h"
#include "platform/unicode.h"

namespace gs::testing {

// Overrides the engine hooks that the base class calls behind its public methods. Tests steer it
// through the public switches and read the recorded calls afterwards; nothing is cleared between
// calls unless the test does it.
class TTestMemory : public TTranslationMemory {
 public:
  struct Match {
    WideString Native;  // looked up exactly
    WideString Text;
    double Percent;
    // Compared exactly, including case, so a match for another target language has to set its own
    // code.
    AnsiString TranslationCode = "de";
  };
  // Texts are kept as UTF-8, which lets tests compare them with plain string literals.
  struct Added {
    std::string Native, NativeCode, Text, TranslationCode, Document;
    TTmStatus Status;
  };
  std::vector<Match> Matches;
  std::vector<Added> Adds;
  std::vector<std::string> Lookups;  // the texts asked for, in order
  std::vector<std::string> Documents;
  bool Opened = true;
  bool FailOpen = false;
  bool FailLookup = false;
  bool Refuse = false;
  int EndDocuments = 0;
  std::vector<std::string> Batches;

  bool IsOpen() const override { return Opened; }
  // Both flags are ignored. A failing open throws before Opened is touched, so a closed memory
  // stays closed.
  void Open(bool, bool) override {
    if (FailOpen) throw TmException(WideString(u"no server"));
    Opened = true;
  }
  void Close() override { Opened = false; }

 protected:
  void EngineTranslate(const WideString& text, const AnsiString&, const AnsiString& translationCode,
                       const TMatchHandler& onMatch) override {
    // Recorded before the failure switch is looked at, so a lookup that throws is still listed.
    Lookups.push_back(WideToUtf8(text));
    if (FailLookup) throw TmException(WideString(u"engine broke"));
    // Matches are offered in table order without sorting by percent, until the handler returns
    // false. A test that expects the best match first has to list it first.
    for (const Match& match : Matches)
      if (match.Native == text && match.TranslationCode == translationCode)
        if (!onMatch(TTmTranslation{match.Native, match.Text, match.Percent})) break;
  }
  bool EngineAddTranslation(const WideString& native, const AnsiString& nativeCode, const WideString& translation,
                            const AnsiString& translationCode, TTmStatus status,
                            const WideString& document) override {
    if (Refuse) {
      // ReportError may throw when no error handler is set, so the false below is reached only if
      // it returns. Either way nothing is added to Adds.
      ReportError(u"refused " + translation);
      return false;
    }
    Adds.push_back({WideToUtf8(native), nativeCode, WideToUtf8(translation), translationCode,
                    WideToUtf8(document), status});
    return true;
  }
  void EngineBeginDocument(const WideString& name, const AnsiString&) override {
    Documents.push_back(WideToUtf8(name));
  }
  void EngineEndDocument() override { ++EndDocuments; }
  // Just the calls that arrive here are recorded. Nested begins are counted in the base class, so
  // two of them leave one "begin".
  void EngineBeginBatch() override { Batches.push_back("begin"); }
  void EngineEndBatch() override { Batches.push_back("end"); }
};

// Answers from a script; records what each dialog was shown.
class TScriptedSelectDialog : public ISelectTranslationDialog {
 public:
  struct Answer {
    TSelectTranslationResult Result;
    int Choice = 0;  // index of the chosen match
    bool Remember = false;
  };
  // Script and records are static, so they are shared by all instances and outlive each dialog.
  // They also carry over from one test to the next unless Reset is called.
  static inline std::deque<Answer> Script;
  static inline std::vector<std::string> ShownNatives;
  static inline std::vector<std::string> ShownContexts;

  void SetLanguage(const WideString&) override {}
  void SetContext(const WideString& context) override { ShownContexts.push_back(WideToUtf8(context)); }
  void SetNative(const WideString& native) override { ShownNatives.push_back(WideToUtf8(native)); }
  void AddMatch(const WideString& text, double percent) override { matches_.push_back({text, percent}); }
  void SetRemember(bool remember) override { remember_ = remember; }
  TSelectTranslationResult Execute() override {
    // An exhausted script cancels, so an unexpected extra dialog ends quietly instead of reading
    // from an empty queue.
    if (Script.empty()) return srCancel;
    answer_ = Script.front();
    Script.pop_front();
    // The scripted answer replaces whatever SetRemember had put in. When the script is empty, that
    // earlier value stays.
    remember_ = answer_.Remember;
    return answer_.Result;
  }
  // Choice counts the matches in the order they were added, from 0. Because of at(), a choice
  // beyond the last match throws std::out_of_range.
  WideString GetText() const override { return matches_.at(static_cast<std::size_t>(answer_.Choice)).first; }
  double GetPercent() const override { return matches_.at(static_cast<std::size_t>(answer_.Choice)).second; }
  bool GetRemember() const override { return remember_; }

  static void Reset() {
    Script.clear();
    ShownNatives.clear();
    ShownContexts.clear();
  }

 private:
  std::vector<std::pair<WideString, double>> matches_;
  Answer answer_{srCancel};
  bool remember_ = false;
};

// Questions are recorded even when the script has run out, in which case the answer is No. The
// static state needs Reset between tests.
class TScriptedYesNoAll : public IYesNoAllQuestion {
 public:
  static inline std::deque<TYesNoAllAnswer> Script;
  static inline std::vector<std::string> Asked;
  TYesNoAllAnswer Ask(const WideString& message, const std::string&) override {
    Asked.push_back(WideToUtf8(message));
    if (Script.empty()) return yaNo;
    TYesNoAllAnswer answer = Script.front();
    Script.pop_front();
    return answer;
  }
  static void Reset() {
    Script.clear();
    Asked.clear();
  }
};

// Translates into upper case for the pairs it supports.
class TTestTranslator : public IMachineTranslator {
 public:
  bool Enabled = true;
  // Pairs are directed: {"en", "de"} does not cover translating from "de" to "en".
  std::vector<std::pair<AnsiString, AnsiString>> Pairs;
  std::vector<std::string> Prepared;
  WideString Prefix;
  bool FailOn = false;
  WideString FailText;

  bool IsEnabled() const override { return Enabled; }
  bool SupportsPair(const AnsiString& native, const AnsiString& target) const override {
    for (const auto& pair : Pairs)
      if (pair.first == native && pair.second == target) return true;
    return false;
  }
  // Sets the target that Translate puts in front of its result. The pair is not checked against
  // Pairs, so asking for support first is up to the caller.
  void PreparePair(const AnsiString& native, const AnsiString& target) override {
    Prepared.push_back(native + ">" + target);
    current_ = target;
  }
  // After preparing "en" to "de", the text "Open" becomes "de:Open", with Prefix in front if one
  // is set. The code shows which pair was prepared last.
  WideString Translate(const WideString& text) override {
    // The separate switch keeps an empty FailText from making empty input fail by default.
    if (FailOn && text == FailText) throw Exception(WideString(u"translator broke"));
    return Prefix + Utf8ToWide(current_) + u":" + text;
  }

 private:
  AnsiString current_;
};

}  // namespace gs::testing
