/*
 * Makes the control classes known to the component factory, so that a component can be looked up
 * there by its class name. RegisterStandardControlClasses passes each class reference to one local
 * helper, which asks the factory singleton for the name and registers the class when the name is
 * still free. The function keeps no state itself: what has been registered is known to the factory
 * alone, and a second call therefore finds the names taken and adds nothing. Base classes that
 * just carry shared code, such as TRadQRControl, have no entry.
 */
#include "formmodel/controls/standard_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

// --- registry -----------------------------------------------------------------------------

void RegisterStandardControlClasses() {
  // The name is the key, not the class reference. When a name is already taken, the earlier
  // registration stays and the new class is passed over without a message, so a class registered
  // under the same name before this call keeps its place.
  auto add = [](TRadComponentClass c) {
    if (!TRadComponentFactory::Instance().IsRegistered(c->Name)) RegisterRadComponent(c);
  };
  // A new control class needs its own entry in this list; including its header is not enough. The
  // helper checks each name by itself, so no entry counts on an earlier one having been made.
  add(RadComponentClassOf<TRadActionMainMenuBar>());
  add(RadComponentClassOf<TRadActionToolBar>());
  add(RadComponentClassOf<TRadLabel>());
  add(RadComponentClassOf<TRadStaticText>());
  add(RadComponentClassOf<TRadEdit>());
  add(RadComponentClassOf<TRadMemo>());
  add(RadComponentClassOf<TRadRichEdit>());
  add(RadComponentClassOf<TRadButtonEdit>());
  add(RadComponentClassOf<TRadLabeledEdit>());
  add(RadComponentClassOf<TRadSpinEdit>());
  add(RadComponentClassOf<TRadUpDownEdit>());
  add(RadComponentClassOf<TRadIPAddress>());
  add(RadComponentClassOf<TRadPanel>());
  add(RadComponentClassOf<TRadButton>());
  add(RadComponentClassOf<TRadFlatButton>());
  add(RadComponentClassOf<TRadPictureButton>());
  add(RadComponentClassOf<TRadSpeedButton>());
  add(RadComponentClassOf<TRadGroupBox>());
  add(RadComponentClassOf<TRadShade>());
  add(RadComponentClassOf<TRadRadioGroup>());
  add(RadComponentClassOf<TRadImage>());
  add(RadComponentClassOf<TRadGrid>());
  add(RadComponentClassOf<TRadShape>());
  add(RadComponentClassOf<TRadLine>());
  add(RadComponentClassOf<TRadBevel>());
  add(RadComponentClassOf<TRadScrollBox>());
  add(RadComponentClassOf<TRadCheckListBox>());
  add(RadComponentClassOf<TRadSplitter>());
  add(RadComponentClassOf<TRadControlBar>());
  add(RadComponentClassOf<TRadValueListEditor>());
  add(RadComponentClassOf<TRadColorBox>());
  add(RadComponentClassOf<TRadChart>());
  add(RadComponentClassOf<TRadChartComponent>());
  add(RadComponentClassOf<TRadNotebookPage>());
  add(RadComponentClassOf<TRadNotebook>());
  add(RadComponentClassOf<TRadTabControl>());
  add(RadComponentClassOf<TRadTabSheet>());
  add(RadComponentClassOf<TRadPageControl>());
  add(RadComponentClassOf<TRadListView>());
  add(RadComponentClassOf<TRadProgressBar>());
  add(RadComponentClassOf<TRadUpDown>());
  add(RadComponentClassOf<TRadAnimate>());
  add(RadComponentClassOf<TRadDateTimePicker>());
  add(RadComponentClassOf<TRadMonthCalendar>());
  add(RadComponentClassOf<TRadCoolBar>());
  add(RadComponentClassOf<TRadPageScroller>());
  add(RadComponentClassOf<TRadTimer>());
  add(RadComponentClassOf<TRadPaintBox>());
  add(RadComponentClassOf<TRadMediaPlayer>());
  add(RadComponentClassOf<TRadOleContainer>());
  add(RadComponentClassOf<TRadTrackBar>());
  // The nodes of the tree view have no entry: they are blocks, not components, and the view makes
  // them itself in FindOrCreateItem. The same goes for the panels of the status bar below.
  add(RadComponentClassOf<TRadTreeView>());
  add(RadComponentClassOf<TRadOutline>());
  add(RadComponentClassOf<TRadFileListBox>());
  add(RadComponentClassOf<TRadDirectoryListBox>());
  add(RadComponentClassOf<TRadDriveComboBox>());
  add(RadComponentClassOf<TRadFilterComboBox>());
  add(RadComponentClassOf<TRadFramePicture>());
  add(RadComponentClassOf<TRadRectanglePicture>());
  add(RadComponentClassOf<TRadIconPicture>());
  add(RadComponentClassOf<TRadBitmapPicture>());
  add(RadComponentClassOf<TRadMetafilePicture>());
  // Buttons are components in their own right and need this entry, although
  // TRadToolBar::ReadVbProperty also makes them directly, without asking the factory.
  add(RadComponentClassOf<TRadToolButton>());
  add(RadComponentClassOf<TRadToolBar>());
  add(RadComponentClassOf<TRadStatusBar>());
  add(RadComponentClassOf<TRadCheckBox>());
  add(RadComponentClassOf<TRadRadioButton>());
  add(RadComponentClassOf<TRadListBox>());
  add(RadComponentClassOf<TRadComboBox>());
  add(RadComponentClassOf<TRadScrollBar>());
  add(RadComponentClassOf<TRadHorizontalScrollBar>());
  add(RadComponentClassOf<TRadVerticalScrollBar>());
  add(RadComponentClassOf<TRadDataGrid>());
  add(RadComponentClassOf<TRadDataNavigator>());
  add(RadComponentClassOf<TRadColorListBox>());
  add(RadComponentClassOf<TRadColorComboBox>());
  add(RadComponentClassOf<TRadFontComboBox>());
  add(RadComponentClassOf<TRadComboEdit>());
  add(RadComponentClassOf<TRadHeader>());
  add(RadComponentClassOf<TRadHeaderControl>());
  add(RadComponentClassOf<TRadWebBrowser>());
  // Of the report classes the concrete ones are entered. TRadQRCustomText is represented by label,
  // memo and rich text.
  add(RadComponentClassOf<TRadQuickRep>());
  add(RadComponentClassOf<TRadQRBand>());
  add(RadComponentClassOf<TRadQRLabel>());
  add(RadComponentClassOf<TRadQRMemo>());
  add(RadComponentClassOf<TRadQRRichText>());
  add(RadComponentClassOf<TRadQRShape>());
  add(RadComponentClassOf<TRadQRLine>());
  add(RadComponentClassOf<TRadQRVerticalDivider>());
  add(RadComponentClassOf<TRadQRImage>());
  add(RadComponentClassOf<TRadQRPreview>());
  add(RadComponentClassOf<TRadGauge>());
  add(RadComponentClassOf<TRadColorGrid>());
  add(RadComponentClassOf<TRadCalendar>());
  add(RadComponentClassOf<TRadTabSet>());
}

}  // namespace gs
