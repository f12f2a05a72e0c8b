/*
 * Drives the grid's settings, filter and view-option dialogs from code and checks what comes back
 * out of them. A test loads a grid or a settings object into a dialog or its frame, ticks items or
 * clicks buttons, then calls a save or apply method and compares the result. One test runs the
 * filter command modally with a script prepared beforehand, and another takes pictures of the
 * dialogs and looks for cut-off texts. Check lists are compared as the texts of their ticked
 * items, so both the wording and the order of the items matter.
 */
#include "editor/grid/grid_dialogs.h"

#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "editor/grid/grid_strings.h"
#include "editor/views/environment.h"
#include "grid_test_support.h"
#include "uikit/qt_text.h"
#include "uikit/font_dialog.h"

namespace gs::testing {
namespace {

class GridDialogsTest : public GridTest {
 protected:
  // Collects the ticked texts from top to bottom, so the expected vectors have to follow the
  // list's own order.
  static std::vector<std::string> Ticked(const QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
      if (list.item(i)->checkState() == Qt::Checked) out.push_back(list.item(i)->text().toStdString());
    return out;
  }
  // Looks an item up by its full text. A missing or doubled text is reported as a failure that
  // does not stop the test; the result is then null or the first match, so a caller that
  // dereferences it needs the text to be present.
  static QListWidgetItem* Item(const QListWidget& list, const char* text) {
    const auto found = list.findItems(QString::fromUtf8(text), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text;
    return found.isEmpty() ? nullptr : found.front();
  }
};

TEST_F(GridDialogsTest, ColumnsDialogKeepsTheNativeAndResetsToTheDefaults) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  // Index is switched on before Fill so that the Default button has something to undo: the ticks
  // go from Index, Context, Native to Context, Native.
  grid->FindColumnByClassName("TIndexCol")->SetVisible(true);
  TGridColsDialog dialog;
  dialog.Fill(*grid);
  QListWidget& list = *dialog.ListBox();
  // Only the fixed columns are listed here; the three language columns of the document have a
  // dialog of their own.
  ASSERT_EQ(list.count(), 14);
  QListWidgetItem* native = Item(list, "Native");
  EXPECT_FALSE(native->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(native->checkState(), Qt::Checked);
  EXPECT_EQ(Ticked(list), (std::vector<std::string>{"Index", "Context", "Native"}));
  dialog.DefaultButton()->click();
  EXPECT_EQ(Ticked(list), (std::vector<std::string>{"Context", "Native"}));
  Item(list, "Row comment")->setCheckState(Qt::Checked);
  native->setCheckState(Qt::Unchecked);  // what a disabled item cannot be made to do
  ASSERT_TRUE(gui_testing::AcceptDialog(dialog));
  dialog.Apply(*grid);
  EXPECT_FALSE(grid->FindColumnByClassName("TIndexCol")->IsVisible());
  EXPECT_TRUE(grid->FindColumnByClassName("TRowCommentCol")->IsVisible());
  // Native is still shown although its item was unticked before Apply, so the dialog's list alone
  // cannot remove that column.
  EXPECT_TRUE(grid->FindColumnKind(gkNative));
  // Context, Native and Row comment plus the three language columns make six.
  EXPECT_EQ(grid->GetColumnCount(), 6);
}

TEST_F(GridDialogsTest, LanguagesDialogCanLeaveOnlyTheFixedColumns) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  TGridLanguagesDialog dialog;
  dialog.Fill(*grid);
  QListWidget& list = *dialog.ListBox();
  // The languages appear in document order, not in the caption order the grid uses for its
  // columns.
  EXPECT_EQ(Ticked(list), (std::vector<std::string>{"German", "Japanese", "Arabic"}));
  const int before = doc->GetCurrentLanguageIndex();
  dialog.DefaultButton()->click();  // changes nothing here
  EXPECT_EQ(Ticked(list).size(), 3u);
  for (int i = 0; i < list.count(); ++i) list.item(i)->setCheckState(Qt::Unchecked);
  dialog.Apply(*grid);
  EXPECT_EQ(grid->GetVisibleTranslationColumnCount(), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Context", "Native"}));
  // With no language column left the rows stay: the three of the scanned file are still loaded.
  EXPECT_EQ(grid->GetRowCount(), 3);
  (void)before;
}

TEST_F(GridDialogsTest, GridOptionsFrameStoresLettersAsZeroAndResets) {
  TOptionsEnvironmentGridFrame frame;
  TGridSettings settings;
  // A single option bit and a threshold away from the default, so that loading, saving and
  // resetting can each be told apart.
  settings.Options = 0x01;
  settings.LongThreshold = 55;
  frame.LoadOptions(settings);
  EXPECT_EQ(frame.LongThresholdEdit()->text(), QStringLiteral("55"));
  EXPECT_EQ(Ticked(*frame.OptionsListBox()), (std::vector<std::string>{"Auto IME"}));
  // Text that is no number is stored as 0 and does not keep the 55 loaded before; the option bits
  // are not touched by it.
  frame.LongThresholdEdit()->setText(QStringLiteral("abc"));
  frame.SaveOptions(settings);
  EXPECT_EQ(settings.LongThreshold, 0);
  EXPECT_EQ(settings.Options, 0x01);

  TGridOptionsDialog dialog;
  dialog.Frame()->LoadOptions(settings);
  // The frame holds threshold 0 and one option at this point, so the 30 and the longer list of
  // ticks below come from the button.
  dialog.DefaultButton()->click();
  TGridSettings defaults;
  dialog.Frame()->SaveOptions(defaults);
  EXPECT_EQ(defaults.Options, kDefaultGridOptions);
  EXPECT_EQ(defaults.LongThreshold, 30);
  EXPECT_EQ(Ticked(*dialog.Frame()->OptionsListBox()),
            (std::vector<std::string>{"Auto IME", "Auto keyborad", "Show graphic name", "Show hidden", "Show hint",
                                      "Show row status", "Mark long"}));
}

TEST_F(GridDialogsTest, AWindowsFontNameShowsItsStandInAndStays) {
  TOptionsEnvironmentGridFrame frame;
  TGridSettings settings;
  settings.FontName = u"MS Sans Serif";
  settings.FontSize = 11;
  frame.LoadOptions(settings);
  // The frame displays the substitute family but keeps the loaded name for saving, so opening and
  // confirming the dialog does not rewrite a setting that names a font of another platform.
  EXPECT_EQ(frame.FontFrame()->GetFontName(), SubstituteFontFamily(u"MS Sans Serif"));
  // Makes sure a substitution took place at all; without it the check of the saved name would
  // prove nothing.
  EXPECT_NE(frame.FontFrame()->GetFontName(), u"MS Sans Serif");
  // A fresh object, so the name and size found in it afterwards were written by the frame.
  TGridSettings saved;
  frame.SaveOptions(saved);
  EXPECT_EQ(saved.FontName, u"MS Sans Serif");
  EXPECT_EQ(saved.FontSize, 11);
}

TEST_F(GridDialogsTest, ThresholdZeroMarksEveryWiderTranslation) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  TGridSettings settings;
  settings.LongThreshold = 0;
  grid->ApplySettings(settings);
  EXPECT_EQ(grid->GetLongThreshold(), 0);
  // A difference of one, 101 against 100, is already enough for a colour other than clNone when
  // the threshold is 0.
  EXPECT_NE(TTranslationCol::LongTextShade(100, 101, grid->GetLongThreshold()), clNone);
  (void)target;
}

TEST_F(GridDialogsTest, TaskFrameHasOneOption) {
  TTaskViewOptionsDialog dialog;
  TLogViewSettings settings;
  // Starts with the option on because the default is off; the same object is saved into at the
  // end, so the 0 shows that the bit was cleared.
  settings.Options = 1;
  dialog.Frame()->LoadOptions(settings);
  EXPECT_EQ(Ticked(*dialog.Frame()->OptionsListBox()), (std::vector<std::string>{"Hide selection"}));
  dialog.DefaultButton()->click();
  dialog.Frame()->SaveOptions(settings);
  EXPECT_EQ(settings.Options, 0);
  EXPECT_EQ(dialog.GetHelpTopic(), "Log page");
}

TEST_F(GridDialogsTest, FilterDialogLoadsSavesAndResets) {
  RegisterBaseFields();
  TGridFilterDialog dialog;
  EXPECT_EQ(dialog.PageControl()->currentIndex(), 0);
  EXPECT_EQ(dialog.PageControl()->count(), 7);
  TGridFilter filter;
  filter.TranslationStatuses = TTranslationStatuses{tsNotReady, tsReady};
  filter.RowEnabled = bfFalse;
  filter.NativeText = u"Open";
  filter.TextOptions.Include(toCaseSensitive);
  filter.Custom = cfDuplicate;
  // An empty set of data types is a value of its own and has to survive the round trip without
  // turning into "all types".
  filter.DataTypes.Clear();
  dialog.LoadFromFilter(filter);
  // The button index is the number of the enum value: bfFalse is button 2, cfDuplicate is button
  // 1, and button 0 stands for the default state checked after the reset.
  EXPECT_TRUE(dialog.EnabledButton(2)->isChecked());
  EXPECT_TRUE(dialog.CustomButton(1)->isChecked());
  EXPECT_EQ(Ticked(*dialog.TranslationStatusesListBox()), (std::vector<std::string>{"Not ready", "Ready"}));
  EXPECT_TRUE(Ticked(*dialog.DataTypesFrame()->ListBox()).empty());
  TGridFilter back;
  dialog.SaveToFilter(back);
  // IsEqual compares with a filter that began at its defaults, so the dialog has to write back
  // each value that was changed above.
  EXPECT_TRUE(back.IsEqual(filter));

  dialog.DefaultButton()->click();
  TGridFilter defaults;
  dialog.SaveToFilter(defaults);
  EXPECT_TRUE(defaults.IsDefault());
  EXPECT_TRUE(dialog.EnabledButton(0)->isChecked());
}

TEST_F(GridDialogsTest, DataTypesFrameTicksIncludedOrExcludedTypes) {
  RegisterBaseFields();
  TDataTypesFrame frame;
  ASSERT_GT(frame.Count(), 0);
  TDataTypes types;
  types.Add(TStringField::StaticFieldClass());
  frame.SetDataTypes(types);
  TDataTypes ticked;
  frame.GetDataTypes(ticked);
  EXPECT_TRUE(ticked.IsEqual(types));
  // Excluding ticks the complement: the types handed over end up unticked and the others ticked.
  frame.SetExcludedDataTypes(types);
  TDataTypes excluded;
  frame.GetExcludedDataTypes(excluded);
  EXPECT_TRUE(excluded.IsEqual(types));
  frame.GetDataTypes(ticked);
  // The set still held the string type from the first read. Ending with one less than Count()
  // shows that GetDataTypes replaces the old content, as adding to it would give all of them.
  EXPECT_EQ(ticked.Count(), frame.Count() - 1);
}

TEST_F(GridDialogsTest, FilterCommandAppliesOnOk) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  // The script has to exist before GridFilterDialog is called, because that call returns only
  // after the modal dialog has been closed.
  gui_testing::TModalScript script;
  script.Then([](QDialog& d) {
    // The cast is unchecked and relies on the filter dialog being the next modal dialog to open.
    auto& dialog = static_cast<TGridFilterDialog&>(d);
    dialog.NativeTextEdit()->setText(QStringLiteral("hello"));
    dialog.OkButton()->click();
    return dialog.result();
  });
  EXPECT_TRUE(GridFilterDialog(*grid));
  EXPECT_EQ(grid->Filter().NativeText, u"hello");
  // Without the case option "hello" also finds a native written with a capital letter, and the
  // grid is already filtered when the command returns.
  EXPECT_EQ(Contexts(), (std::vector<std::string>{"Main.Caption"}));
}

TEST_F(GridDialogsTest, Gallery) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  TGridColsDialog columns;
  columns.Fill(*grid);
  TGridLanguagesDialog languages;
  languages.Fill(*grid);
  TGridOptionsDialog options;
  options.Frame()->LoadOptions(TGridSettings{});
  TTaskViewOptionsDialog task;
  task.Frame()->LoadOptions(TLogViewSettings{});
  TGridFilterDialog filter;
  filter.LoadFromFilter(grid->Filter());
  // Holds plain pointers to the dialogs above, which therefore have to live until the loop is
  // done. The name is both the trace label and the picture's name.
  struct Form {
    QWidget* Widget;
    const char* Name;
  } forms[] = {{&columns, "grid_columns_dialog"}, {&languages, "grid_languages_dialog"},
               {&options, "grid_options_dialog"}, {&task, "task_view_options_dialog"},
               {&filter, "grid_filter_dialog"}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.Name);
    EXPECT_FALSE(gui_testing::GrabToGallery(*form.Widget, "editor", form.Name).empty());
    EXPECT_EQ(gui_testing::FindCutOffTexts(*form.Widget), std::vector<std::string>{});
  }
  // Starts at 1 since the loop above has already taken the dialog with its first page open.
  for (int page = 1; page < filter.PageControl()->count(); ++page) {
    filter.PageControl()->setCurrentIndex(page);
    EXPECT_FALSE(gui_testing::GrabToGallery(filter, "editor", "grid_filter_dialog_" + std::to_string(page)).empty());
  }
}

// The tree's and the info views' settings dialogs: each lists its view's
// options in bit order under the Part's caption, loads and saves the
// settings object and puts back the view's own defaults.
TEST_F(GridDialogsTest, ViewOptionDialogsListTheirViewsOptions) {
  TEnvironmentTree tree;
  TEnvironmentValidateView validate;
  TEnvironmentStatusView status;
  TEnvironmentNodeView node;
  // Settings points at one of the local views, so the dialog and the checks below work on the same
  // object.
  struct Case {
    TEnvironmentFontControl* Settings;
    const ResourceString* Caption;
    const char* Topic;
    int Count;
  } cases[] = {{&tree, &STreeOptionsDialogCaption, "TreeOptions", 3},
               {&validate, &SValidateViewOptionsDialogCaption, "ValidateViewOptions", 1},
               {&status, &SStatusViewOptionsDialogCaption, "StatusViewOptions", 1},
               {&node, &SNodeViewOptionsDialogCaption, "NodeViewOptions", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Topic);
    TViewOptionsDialog dialog(*c.Settings, *c.Caption, c.Topic);
    EXPECT_EQ(dialog.windowTitle(), ToQString(*c.Caption));
    EXPECT_EQ(dialog.GetHelpTopic(), c.Topic);
    ASSERT_EQ(dialog.Frame()->OptionsListBox()->count(), c.Count);
    // The position in the list is the option's bit number, which is what lets a tick on item 0 be
    // expected as Options == 1 further down.
    for (int bit = 0; bit < c.Count; ++bit)
      EXPECT_EQ(dialog.Frame()->OptionsListBox()->item(bit)->text(),
                ToQString(ViewOptionLabel(c.Settings->GetOptionTable(), bit)));
    // Everything off, a font of its own: saved as shown, then the defaults.
    c.Settings->Options = 0;
    TCanvasFont font = c.Settings->Font;
    font.Name = u"DejaVu Sans";
    font.Size = 11;
    c.Settings->StoreFont(font);
    dialog.Frame()->LoadOptions(*c.Settings);
    EXPECT_TRUE(Ticked(*dialog.Frame()->OptionsListBox()).empty());
    dialog.Frame()->OptionsListBox()->item(0)->setCheckState(Qt::Checked);
    dialog.Frame()->SaveOptions(*c.Settings);
    EXPECT_EQ(c.Settings->Options, 1u);
    EXPECT_EQ(c.Settings->Font.Size, 11);
    dialog.DefaultButton()->click();
    // The reset reaches the settings through this save; before it they still hold Options 1 and
    // the font size 11.
    dialog.Frame()->SaveOptions(*c.Settings);
    EXPECT_EQ(c.Settings->Options, c.Settings->GetDefaultOptions());
    EXPECT_EQ(c.Settings->Font.Name, c.Settings->GetDefaultFontName());
  }
  // The node view was the last case and ended with its defaults saved, so the picture shows those.
  TViewOptionsDialog shown(node, SNodeViewOptionsDialogCaption, "NodeViewOptions");
  shown.Frame()->LoadOptions(node);
  gui_testing::GrabToGallery(shown, "editor", "node_view_options_dialog");
}

}  // namespace
}  // namespace gs::testing
