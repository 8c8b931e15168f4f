#include "KesmarAudioProcessorEditor.h"

KesmarAudioProcessorEditor::KesmarAudioProcessorEditor (KesmarAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    // A copy of a Value shares its source: the label follows the state handler's preset name.
    mainPanel = std::make_unique<Kesmar_Gui_Main> (p.getValueTreeState(), p.getPluginVersion(), this, this,
                                                   juce::Value (p.getPresetNameValue()));
    addAndMakeVisible (*mainPanel);

    cornerResizer = std::make_unique<juce::ResizableCornerComponent> (this, &sizeConstrainer);
    addAndMakeVisible (*cornerResizer);

    sizeConstrainer.setSizeLimits (TvPluginStateHandler::minWindowWidth, TvPluginStateHandler::minWindowHeight,
                                   TvPluginStateHandler::maxWindowWidth, TvPluginStateHandler::maxWindowHeight);
    sizeConstrainer.setFixedAspectRatio (9.0 / 7.0);

    // The stored size as it is: the limits and the ratio apply only to dragging the grip.
    const auto [width, height] = p.getWindowSize();
    const auto [defaultWidth, defaultHeight] = p.getDefaultWindowSize();
    if (width >= 1 && height >= 1)
        setSize (width, height);
    else
        setSize (defaultWidth, defaultHeight);
}

KesmarAudioProcessorEditor::~KesmarAudioProcessorEditor()
{
    // A host may stop the message loop of a closed editor: nothing of it may stay open.
    closeDialogs();
    // Every panel, control and attachment goes before the grip and the default look.
    mainPanel.reset();
}

void KesmarAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void KesmarAudioProcessorEditor::resized()
{
    const auto width = getWidth(), height = getHeight();
    // Local bounds: a host window may place the editor anywhere inside it.
    mainPanel->setBounds (getLocalBounds());

    const auto r = [] (int size, float fraction) { return juce::roundToInt ((float) size * fraction); };
    cornerResizer->setBounds (r (width, 0.971f), r (height, 0.9619f), r (width, 0.0296f), r (height, 0.0381f));

    processor.setWindowSize (width, height);
    processor.saveSettings();
}

void KesmarAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();

    if (id == "randomize")
        processor.randomizeOrReset (false);
    else if (id == "reset")
        processor.randomizeOrReset (true);
    else if (id == "undo")
    {
        if (processor.getUndoManager().canUndo())
            processor.undo();
    }
    else if (id == "redo")
    {
        if (processor.getUndoManager().canRedo())
            processor.redo();
    }
    else if (id == "plugin_menu" || id == "preset_select" || id == "preset_arrow_left" || id == "preset_arrow_right")
        presetBarClicked (*button);
}
