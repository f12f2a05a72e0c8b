// The trees the manager fills from a real embedded memory: document nodes
// per native language, the translation filter with its duplicates and hide
// bits, the search with its match options, the bookmarks and the reading of
// a document's rows in steps.
#include "memvault/tm_browser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "memvault/memory_fixture.h"
#include "memvault/tree_images.h"
#include "platform/unicode.h"

namespace gs {
namespace {

using memvault_test::TMemoryFixture;

// Looks at the direct children only, in tree order. With visibleOnly a child counts by its own
// Visible flag; whether the parent is shown plays no part.
std::vector<WideString> Texts(const TTmEditNode& parent, bool visibleOnly) {
  std::vector<WideString> out;
  for (const auto& c : parent.Children)
    if (!visibleOnly || c->Visible) out.push_back(c->Text);
  return out;
}

// Finds the first top node whose text starts with the prefix, because document nodes carry their
// language behind the name, as in "setup.rc {English}". The result is null when there is none, and
// the tree keeps ownership of the node.
TTmEditNode* TopNamed(TTmNodeTree& tree, std::u16string_view prefix) {
  for (auto& top : tree.Root().Children)
    if (top->Text.rfind(prefix, 0) == 0) return top.get();
  return nullptr;
}

// Fills a memory with three documents and selects two of them in the browser. The tests call
// LoadDocuments themselves, so that options such as StatusSet or FirstRows can be set before it.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    auto setup = memory_.Document(u"setup.rc");
    memory_.Add(*setup, u"Open", u"Öffnen", "de");
    memory_.Add(*setup, u"Open", u"Öffnen", "de");  // the same pair once more
    memory_.Add(*setup, u"Open", u"Ouvrir", "fr", tmsQA);
    memory_.Add(*setup, u"the cat", u"die Katze", "de", tmsReady);
    memory_.Add(*setup, u"concat", u"verketten", "de");
    auto help = memory_.Document(u"help.txt");
    memory_.Add(*help, u"Close", u"Schließen", "de");
    // The same document holds native rows of a second language.
    memory_.Tm().SetLanguage("de");
    memory_.Add(*help, u"Hilfe", u"Aide", "fr");
    // Back to English, or the rows added next would count as German natives.
    memory_.Tm().SetLanguage("en");
    // A language the memory lists without translations in these documents.
    auto other = memory_.Document(u"other.txt");
    // The only Finnish row sits in the document that is not selected, which makes Finnish a
    // language without translations in the loaded trees.
    memory_.Add(*other, u"Yes", u"Kyllä", "fi");
    browser_.SetMemory(&memory_.Tm());
    browser_.LoadDocumentList();
    browser_.LoadLanguages();
    browser_.LoadUsers();
    // The selection is built by hand from clones: each entry owns its document object, while
    // browser_.Documents() keeps its own.
    browser_.SelectedDocuments().clear();
    for (auto& d : browser_.Documents())
      if (d.Name != u"other.txt")
        browser_.SelectedDocuments().push_back(
            {d.Name, std::unique_ptr<TTmDocumentObject>(static_cast<TTmDocumentObject*>(d.Document->Clone().release()))});
  }
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui_;
  TMemoryFixture memory_;
  TTmBrowser browser_;
};

TEST_F(BrowserTest, LoadDocumentsBuildsOneNodePerDocumentAndNativeLanguage) {
  browser_.LoadDocuments();
  std::vector<WideString> tops = Texts(browser_.NativeTree().Root(), false);
  std::sort(tops.begin(), tops.end());
  // "Close" gives help.txt its English node and "Hilfe" its German one; setup.rc has English
  // natives only.
  ASSERT_EQ(tops.size(), 3u) << "help.txt has native rows in two languages";
  EXPECT_EQ(tops[0], u"help.txt {English}");
  EXPECT_EQ(tops[1], u"help.txt {German}");
  EXPECT_EQ(tops[2], u"setup.rc {English}");
  TTmEditNode* setup = TopNamed(browser_.NativeTree(), u"setup.rc");
  // "Open" was added three times, twice with German and once with French, and still makes one
  // native node. The natives keep the order in which they were added and are not sorted.
  EXPECT_EQ(Texts(*setup, false), (std::vector<WideString>{u"Open", u"the cat", u"concat"}));
  for (const auto& n : setup->Children) {
    EXPECT_EQ(n->Kind, nkNative);
    EXPECT_EQ(n->Status, esNative);
  }
  // One language node for every language of the memory, in list order.
  EXPECT_EQ(browser_.TranslationTree().TopCount(), static_cast<int>(browser_.Languages().size()));
  TTmEditNode* german = TopNamed(browser_.TranslationTree(), u"German");
  ASSERT_NE(german, nullptr);
  std::vector<WideString> germanTexts = Texts(*german, false);
  // Folds equal neighbours, so the check does not depend on how many nodes the repeated "Öffnen"
  // pair makes. This works because sorting puts equal texts side by side.
  germanTexts.erase(std::unique(germanTexts.begin(), germanTexts.end()), germanTexts.end());
  EXPECT_EQ(germanTexts, (std::vector<WideString>{u"die Katze", u"Schließen", u"verketten", u"Öffnen"}))
      << "sorted within the language, ignoring case";
}

// Goes through the filter's cases on one loaded tree: a segment current, then its document, then
// hide bits on top. The steps build on each other, as the added twin and the hide bits stay in
// force.
TEST_F(BrowserTest, FilterTranslationsShowsTheCurrentNodesTranslationsOnce) {
  browser_.LoadDocuments();
  TTmEditNode* setupNode = TopNamed(browser_.NativeTree(), u"setup.rc");
  TTmEditNode* open = setupNode->Children[0].get();
  TTmEditNode* german = TopNamed(browser_.TranslationTree(), u"German");
  TTmEditNode* english = TopNamed(browser_.TranslationTree(), u"English");
  // Two translations of the current segment with one text.
  const TTmEditNode& original = *german->Children.back();
  // The twin below copies this node, so the test first makes sure that the last German child is
  // the expected one.
  ASSERT_EQ(original.Text, u"Öffnen");
  auto twin = std::make_unique<TTmEditNode>();
  twin->Kind = nkTranslation;
  twin->Text = original.Text;
  twin->Node = original.Node;
  twin->DocumentId = original.DocumentId;
  twin->Status = original.Status;
  // The id is the twin's only difference from the original among the fields set here; text, Node,
  // document and status are the same.
  twin->Id = 999;
  german->AddChild(std::move(twin));
  // Counts the visible German nodes with the given text, afresh on each call, so it follows every
  // change of the filter.
  auto count = [&](const WideString& text) {
    const std::vector<WideString> shown = Texts(*german, true);
    return std::count(shown.begin(), shown.end(), text);
  };

  browser_.NativeNodeChanged(open);
  EXPECT_EQ(Texts(*german, true), (std::vector<WideString>{u"Öffnen"})) << "the duplicate is hidden";
  if (english) {
    EXPECT_FALSE(english->Visible) << "the native language is no target";
  }
  EXPECT_TRUE(german->Expanded);
  browser_.NativeNodeChanged(setupNode);
  // Duplicates are folded only while a segment is current. The original and its twin make at least
  // two, and the pair stored twice may add another.
  EXPECT_GE(count(u"Öffnen"), 2) << "with the document current, both show";

  // Hiding Ready hides only that status.
  browser_.SetHidden(esReady, true);
  // The new hide bit is followed by a run of the filter, which brings the Visible flags up to
  // date.
  browser_.FilterTranslations();
  EXPECT_EQ(count(u"die Katze"), 0);
  EXPECT_EQ(count(u"verketten"), 1);
  // Unused languages: Finnish has no translation in these documents.
  TTmEditNode* finnish = TopNamed(browser_.TranslationTree(), u"Finnish");
  ASSERT_NE(finnish, nullptr);
  EXPECT_TRUE(finnish->Visible);
  // Bit 9 stands for no status; here it hides the languages without translations in the loaded
  // documents.
  browser_.SetHidden(9, true);
  browser_.FilterTranslations();
  EXPECT_FALSE(finnish->Visible);
}

TEST_F(BrowserTest, AFilteredLoadKeepsTheNativesAndTheChosenStatusesOnly) {
  // A bit mask with one bit for each TTmStatus value, set before the load because it decides which
  // translations are read.
  browser_.StatusSet = 1u << tmsQA;
  browser_.LoadDocuments();
  TTmEditNode* setup = TopNamed(browser_.NativeTree(), u"setup.rc");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(Texts(*setup, false), (std::vector<WideString>{u"Open", u"the cat", u"concat"}));
  int translations = 0;
  for (const auto& language : browser_.TranslationTree().Root().Children)
    for (const auto& t : language->Children) {
      ++translations;
      EXPECT_EQ(t->Status, esQAed) << std::string(t->Text.begin(), t->Text.end());
    }
  // Of all the pairs in SetUp only "Ouvrir" was added with tmsQA.
  EXPECT_EQ(translations, 1) << "Ouvrir alone";
  EXPECT_FALSE(browser_.CanFetchMore(nullptr)) << "the memory's own query reads everything at once";
}

TEST(TreeImages, StatusGlyphsAndLocksOfOtherUsers) {
  struct Case {
    TTmEditStatus status;
    int lock;
    int image;
  };
  // The lock ids that count as the user's own. A Ready node locked by 7 keeps image 4, as if it
  // were unlocked; locked by 8 it shows image 6. A LockId of -1 means no lock.
  const std::vector<int> mine{7};
  for (const Case& c : {Case{esNew, -1, -1}, Case{esEdited, -1, 1}, Case{esDeleted, -1, 3}, Case{esInvalid, -1, 5},
                        Case{esTranslated, -1, 0}, Case{esQAed, -1, 2}, Case{esReady, -1, 4}, Case{esReady, 7, 4},
                        Case{esReady, 8, 6}}) {
    TTmEditNode n;
    n.Kind = nkTranslation;
    n.Status = c.status;
    n.LockId = c.lock;
    EXPECT_EQ(StatusImageIndex(n, mine), c.image) << int(c.status) << " lock " << c.lock;
  }
  TTmEditNode language;
  language.Kind = nkLanguage;
  EXPECT_EQ(StatusImageIndex(language, mine), -1);
}

TEST_F(BrowserTest, GroupsShowTheFlagOfTheirCountry) {
  browser_.LoadDocuments();
  TTmEditNode* german = TopNamed(browser_.TranslationTree(), u"German");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(FlagCountry(browser_, *german), "DE") << "the default country of the language";
  EXPECT_FALSE(TTmEditData::Instance().Flag("DE").isNull());
  EXPECT_EQ(FlagCountry(browser_, *german->Children.front()), "") << "translations show their status instead";
}

// Whole words are bounded by blanks or the ends of the text, so "cat, dog" fails on its comma.
// Without options any part of the text matches in either case, and an exact phrase must equal the
// whole text, case included.
TEST(MatchText, WholeWordCaseAndExactPhrase) {
  struct Case {
    const char* text;
    std::uint8_t options;
    bool match;
  };
  const Case cases[] = {
      {"the cat", foWholeWord, true},   {"cat sat", foWholeWord, true}, {"the cat sat", foWholeWord, true},
      {"cat", foWholeWord, true},       {"concat", foWholeWord, false}, {"cat, dog", foWholeWord, false},
      {"concat", 0, true},              {"The CAT", 0, true},           {"The CAT", foMatchCase, false},
      {"cat", foExactPhrase, true},     {"Cat", foExactPhrase, false},  {"the cat", foExactPhrase, false},
      {"ca", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MatchText(u"cat", Utf8ToWide(c.text), c.options), c.match);
  }
}

TEST_F(BrowserTest, FindExpandsCollapsedDocumentsAndMarkAllTogglesBookmarks) {
  browser_.LoadDocuments();
  TTmNodeTree& tree = browser_.NativeTree();
  for (auto& top : tree.Root().Children) EXPECT_FALSE(top->Expanded);
  // The blanks around the search text are dropped, or the node "the cat", which ends in "cat",
  // could not match.
  ASSERT_TRUE(browser_.FindText(tree, u"  cat ", foWholeWord, 0));
  ASSERT_NE(browser_.LastFound(), nullptr);
  EXPECT_EQ(browser_.LastFound()->Text, u"the cat") << "not concat";
  EXPECT_TRUE(browser_.LastFound()->Parent->Expanded);
  EXPECT_TRUE(browser_.LastFound()->Selected);
  // A search goes on behind the last match. "the cat" is the only whole-word match, so this one
  // finds nothing, and the next one, with wrap, comes round to the same node.
  EXPECT_FALSE(browser_.FindText(tree, u"cat", foWholeWord, 0)) << "no further match without wrap";
  EXPECT_TRUE(browser_.FindText(tree, u"cat", foWholeWord | foWrap, 0));

  // With 1 as the last argument the call bookmarks every match and returns false. Without
  // foWholeWord both "the cat" and "concat" match, hence 2.
  EXPECT_FALSE(browser_.FindText(tree, u"cat", 0, 1));
  int marked = 0;
  tree.ForEach([&](TTmEditNode& n) { marked += n.Bookmarked ? 1 : 0; });
  EXPECT_EQ(marked, 2);
  browser_.FindText(tree, u"cat", 0, 1);
  marked = 0;
  tree.ForEach([&](TTmEditNode& n) { marked += n.Bookmarked ? 1 : 0; });
  EXPECT_EQ(marked, 0) << "mark all twice leaves them unmarked";
}

TEST_F(BrowserTest, NextBookmarkWrapsAndClearsTheCurrentNodeWhenThereIsNone) {
  browser_.LoadDocuments();
  TTmNodeTree& tree = browser_.NativeTree();
  browser_.NativeNodeChanged(tree.Top(0));
  EXPECT_EQ(browser_.NextBookmark(tree, browser_.CurrentNative()), nullptr);
  EXPECT_EQ(browser_.CurrentNative(), nullptr);

  TTmEditNode* first = tree.Top(0)->Children.front().get();
  browser_.ToggleBookmark(tree, first);
  TTmEditNode* last = tree.Top(0)->Children.back().get();
  // The search runs past the end of the tree and starts again at the top. If the first document
  // has a single child, first and last are one node and the search comes back to it.
  EXPECT_EQ(browser_.NextBookmark(tree, last), first) << "wraps to the start";
  EXPECT_EQ(browser_.CurrentNative(), first);
  browser_.ClearAllBookmarks(tree);
  EXPECT_FALSE(first->Bookmarked);
}

TEST_F(BrowserTest, ReadsADocumentInStepsWithoutCuttingASegmentGroup) {
  // Set before the load. The limit does not split a native from its translations: one row is asked
  // for, yet "Open" arrives together with "Ouvrir".
  browser_.FirstRows = 1;
  browser_.LoadDocuments();
  TTmEditNode* setup = TopNamed(browser_.NativeTree(), u"setup.rc");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(Texts(*setup, false), (std::vector<WideString>{u"Open"}));
  TTmEditNode* french = TopNamed(browser_.TranslationTree(), u"French");
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(Texts(*french, false), (std::vector<WideString>{u"Ouvrir"})) << "the group's translations came along";
  EXPECT_TRUE(browser_.CanFetchMore(setup));
  int appended = 0;
  // The callback gets the parent and the index of the first new child, so the children from that
  // index on are the ones just added.
  browser_.OnNativeRowsAdded = [&](TTmEditNode* parent, int first) {
    EXPECT_EQ(parent, setup);
    appended += static_cast<int>(parent->Children.size()) - first;
  };
  while (browser_.CanFetchMore(setup)) browser_.FetchMore(setup, 1);
  // "the cat" and "concat" are reported as added; "Open" came with the load, before the callback
  // was set.
  EXPECT_EQ(appended, 2);
  EXPECT_EQ(Texts(*setup, false), (std::vector<WideString>{u"Open", u"the cat", u"concat"}));
}

}  // namespace
}  // namespace gs
