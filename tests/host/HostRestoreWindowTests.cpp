// Both built deliverables restoring a host state while their editor is open in a real window: the
// open editor shows the state as an editor opened after it does, and the host hears of no edit.
#include "DeliverableFixture.h"
#include "EditorSnapshot.h"
#include "HostReports.h"
#include "MessagePump.h"
#include "StateFixtures.h"

#include "ParameterTable.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace
{
/** The host state with its preset name "Preset" written as "Stored", which has as many bytes: in
    the base64 component state of JUCE's VST3 host, or in the VST 2 host's bank. */
juce::MemoryBlock withPresetNameStored (const juce::MemoryBlock& hostState)
{
    const auto rename = [] (const juce::MemoryBlock& data)
    {
        auto bytes = StateFixtures::bytesOf (data);
        const std::string name = "presetName=\"Preset\"";
        if (const auto at = bytes.find (name); at != std::string::npos)
            bytes.replace (at, name.size(), "presetName=\"Stored\"");
        return juce::MemoryBlock (bytes.data(), bytes.size());
    };

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        auto* component = xml->getChildByName ("IComponent");
        juce::MemoryBlock data;
        data.fromBase64Encoding (component->getAllSubText());
        component->deleteAllTextElements();
        component->addTextElement (rename (data).toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }
    return rename (hostState);
}

/** Pixels that differ between two pictures of the same size by more than the shading of an
    edge that was drawn over what lay beneath it rather than onto a cleared window (a switch
    repainted alone), and the area that holds them. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int>* area = nullptr)
{
    constexpr int edgeShading = 32;
    const auto apart = [] (juce::Colour p, juce::Colour q)
    {
        return std::abs (p.getRed() - q.getRed()) > edgeShading || std::abs (p.getGreen() - q.getGreen()) > edgeShading
               || std::abs (p.getBlue() - q.getBlue()) > edgeShading;
    };
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (apart (a.getPixelAt (x, y), b.getPixelAt (x, y)))
            {
                ++differing;
                if (area != nullptr)
                    *area = area->isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : area->getUnion (juce::Rectangle<int> (x, y, 1, 1));
            }
    return differing;
}

class HostRestoreTest : public DeliverableFixture
{
protected:
    void SetUp() override { home = kesmar_host::useScratchSettings ({}); }
    void TearDown() override { home.deleteRecursively(); }

    /** A host state of the plug-in in which every parameter is at the other end of its range
        than in a fresh instance, and the preset name is "Stored". */
    juce::MemoryBlock stateAwayFromAFreshOne()
    {
        auto source = load();
        if (source == nullptr)
            return {};
        for (int i = 0; i < Param::count; ++i)
        {
            auto& parameter = *source->getParameters()[i];
            parameter.setValue (parameter.getValue() < 0.5f ? 1.0f : 0.0f);
        }
        // The VST3 processor receives host changes while it processes.
        kesmar_host::RenderSettings settings;
        settings.blockSizes = { 64 };
        settings.totalSamples = 64;
        kesmar_host::render (*source, settings, {});
        juce::MemoryBlock state;
        source->getStateInformation (state);
        return withPresetNameStored (state);
    }

    /** The editor's picture once it has drawn and its selectors have lit their steps. */
    juce::Image settledPicture (const kesmar_host::OpenEditor& editor)
    {
        juce::Image picture;
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                picture = editor.grabDrawn (error);
                return picture.isValid();
            }))
            << error;
        pumpMessages (500);
        return editor.grab (error);
    }

    juce::File home;
    juce::String error;
};

TEST_P (HostRestoreTest, AnOpenEditorShowsARestoredStateAsAFreshEditorAndTheHostHearsNoEdit)
{
    const auto state = stateAwayFromAFreshOne();
    ASSERT_GT (state.getSize(), 0u);
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    juce::Image before, afterRestore;
    HostReports reports;
    {
        kesmar_host::OpenEditor editor (*plugin);
        ASSERT_TRUE (editor.isShowing());
        before = settledPicture (editor);
        ASSERT_TRUE (before.isValid()) << error;

        plugin->addListener (&reports);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        // JUCE's VST3 host reads every value back from the controller inside the restore and
        // reports each; an edit of the plug-in's would come later, from its message thread.
        const auto reportedDuringRestore = reports.changes.load();
        if (juce::String (GetParam().label) == "VST2")
        {
            EXPECT_EQ (reportedDuringRestore, 0);
        }

        afterRestore = settledPicture (editor);
        plugin->removeListener (&reports);
        ASSERT_TRUE (afterRestore.isValid()) << error;
        EXPECT_EQ (reports.changes.load() - reportedDuringRestore, 0);
        EXPECT_EQ (reports.gestures.load(), 0);
    }

    kesmar_host::OpenEditor fresh (*plugin);
    ASSERT_TRUE (fresh.isShowing());
    const auto freshPicture = settledPicture (fresh);
    ASSERT_TRUE (freshPicture.isValid()) << error;
    ASSERT_EQ (freshPicture.getBounds(), afterRestore.getBounds());
    EXPECT_GT (differingPixels (before, freshPicture), 0) << "the state shows as the editor opened before it";
    juce::Rectangle<int> area;
    const auto differing = differingPixels (afterRestore, freshPicture, &area);
    EXPECT_EQ (differing, 0) << "of " << freshPicture.getWidth() * freshPicture.getHeight() << " pixels, within "
                             << area.toString();
    if (differing > 0)
    {
        for (const auto& [name, picture] : { std::pair { "after-restore", afterRestore }, { "fresh", freshPicture } })
        {
            const auto png = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile (juce::String ("kesmar-") + GetParam().label + "-" + name + ".png");
            png.deleteFile();
            juce::FileOutputStream out (png);
            juce::PNGImageFormat().writeImageToStream (picture, out);
            std::cout << "kept " << png.getFullPathName() << "\n";
        }
    }
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (HostRestoreTest);
} // namespace
