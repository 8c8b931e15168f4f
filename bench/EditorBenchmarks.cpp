// kesmar_editor_bench: the cost of the editor on the message thread.
//   editor/full_repaint/<W>x<H>   one full repaint of the editor into an image, as a window's
//                                 repaint draws it (no display needed), with the kept images made
//   editor/first_repaint/<W>x<H>  the same right after a resize, which drops the kept images:
//                                 the repaint makes them again
//   When KESMAR_BENCH_PNG_DIR names a folder, each full repaint's image is written there as
//   full_repaint-<W>x<H>.png.
//   editor/closed, editor/empty_window, editor/at_rest
//                                 message-thread CPU per second: no window, a window of the
//                                 editor's size showing nothing (the framework's own cost), the
//                                 editor open in a window
//   editor/empty_window/repainting_a_knob
//                                 the empty window repainting a plain square of the cutoff knob's
//                                 size as often as the editor shows a moving parameter: what the
//                                 framework's window costs per repaint pass, whatever is drawn
//   editor/automating_all, editor/automating_one_knob
//                                 the same while another thread changes every parameter (or one
//                                 knob's) each 10 ms, as a host automates them per block
//   editor/closed/automating_all, editor/closed/automating_one_knob
//                                 the same automation with no editor: what the framework's
//                                 parameter state costs the message thread without one
// The window cases need an X display: run under xvfb-run -a -s "-noreset" (ctest does).
// Counters: kept_images_mib, the memory of the images the editor and its knob looks keep after full repaints;
// cpu_percent of one core; wakeups_per_s, the times the message loop woke per second; repainted_kpx_per_s, the
// thousands of pixels repainted per second; repainted_share, the part of the editor's area that one repaint pass covers
// on average, beside controls_share, the part that the controls bound to parameters cover.
#include "EditorSnapshot.h"

#include <KesmarAudioProcessor.h>
#include <ParameterLink.h>
#include <Kesmar_Gui_Main.h>
#include <PanelControls.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

/** The seconds that the framework's timer thread has run, from the kernel's scheduler statistics
    (the thread is the process's only one of that name); 0 where there are none. The window cases
    report it as timer_thread_cpu_percent: that thread posts the timers' messages, a cost of the
    timers that the message thread's own figure leaves out. */
double timerThreadCpuSeconds()
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "JUCE Timer")
        {
            std::ifstream schedstat (task.getChildFile ("schedstat").getFullPathName().toStdString());
            double nanoseconds = 0.0;
            schedstat >> nanoseconds;
            return 1.0e-9 * nanoseconds;
        }
    return 0.0;
}

/** Runs the message loop for a while, sleeping in the loop's own wait while there is nothing
    to do, so that the time measured is the loop's real cost. Returns the number of times the
    loop woke to handle something. */
int runMessageLoop (int milliseconds)
{
    std::atomic<bool> due { false };
    juce::Timer::callAfterDelay (milliseconds, [&due] { due = true; });
    int dispatched = 0;
    for (; ! due; ++dispatched)
        juce::dispatchNextMessageOnSystemQueue (false);
    return dispatched;
}

/** A top-level window around the editor that measures what each repaint pass covers: the
    pass's clip region, sampled on a grid of 2-pixel cells after everything is drawn. */
class MeasuringWindow final : public juce::Component
{
public:
    explicit MeasuringWindow (juce::Component& shown) : editor (shown)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        addToDesktop (0);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    ~MeasuringWindow() override { removeChildComponent (&editor); }

    void resetCounts()
    {
        passes = 0;
        pixels = 0.0;
        probeSeconds = 0.0;
    }

    int passes = 0;
    double pixels = 0.0;
    double probeSeconds = 0.0; // time spent measuring, taken off the message thread's cost

private:
    void paintOverChildren (juce::Graphics& g) override
    {
        const auto start = threadCpuSeconds();
        const auto area = g.getClipBounds();
        constexpr int cell = 2;
        int cells = 0;
        for (int y = area.getY(); y < area.getBottom(); y += cell)
            for (int x = area.getX(); x < area.getRight(); x += cell)
                if (g.clipRegionIntersects ({ x, y, cell, cell }))
                    ++cells;
        ++passes;
        pixels += (double) cells * cell * cell;
        probeSeconds += threadCpuSeconds() - start;
    }

    juce::Component& editor;
};

/** The part of the editor's area covered by the controls bound to parameters: what one pass
    repaints at most when every parameter changes. */
void forEachComponentIn (juce::Component& c, const std::function<void (juce::Component&)>& visit)
{
    visit (c);
    for (auto* child : c.getChildren())
        forEachComponentIn (*child, visit);
}

double controlsShare (juce::Component& editor)
{
    juce::RectangleList<int> controls;
    forEachComponentIn (editor,
                        [&] (juce::Component& c)
                        {
                            const auto& properties = c.getProperties();
                            if (properties.contains (PanelControls::boundParameterId)
                                || properties.contains (PanelControls::shownParameterId))
                                controls.add (editor.getLocalArea (&c, c.getLocalBounds()));
                        });
    controls.clipTo (editor.getLocalBounds());

    double area = 0.0;
    for (const auto& r : controls)
        area += (double) r.getWidth() * r.getHeight();
    return area / ((double) editor.getWidth() * editor.getHeight());
}

std::unique_ptr<juce::AudioProcessorEditor> openEditor (KesmarAudioProcessor& processor, int width, int height)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setSize (width, height);
    // The selectors light their buttons at their first timer tick.
    runMessageLoop (300);
    return editor;
}

double keptBytes (juce::Component& editor)
{
    double bytes = 0.0;
    for (auto* look : PanelControls::findKnobLooks (editor))
        bytes += (double) look->keptImageBytes();
    for (auto* look : PanelControls::findSwitchLooks (editor))
        bytes += (double) look->keptImageBytes();
    for (auto* child : editor.getChildren())
        if (auto* main = dynamic_cast<Kesmar_Gui_Main*> (child))
            bytes += (double) main->keptBackdrop().keptBytes();
    return bytes;
}

/** A full repaint per iteration; afterResize first resizes the editor to another size and back
    (not timed), which drops what it keeps. */
void fullRepaint (benchmark::State& state, KesmarAudioProcessor& processor, int width, int height, bool afterResize)
{
    auto editor = openEditor (processor, width, height);
    juce::Image image (juce::Image::ARGB, width, height, true);

    for (auto _ : state)
    {
        if (afterResize)
        {
            state.PauseTiming();
            editor->setSize (width + 90, height + 70);
            editor->setSize (width, height);
            state.ResumeTiming();
        }
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }

    state.counters["kept_images_mib"] = keptBytes (*editor) / (1024.0 * 1024.0);

    const auto pngDir = juce::SystemStats::getEnvironmentVariable ("KESMAR_BENCH_PNG_DIR", {});
    if (pngDir.isNotEmpty() && ! afterResize)
    {
        const auto file = juce::File (pngDir).getChildFile ("full_repaint-" + juce::String (width) + "x"
                                                            + juce::String (height) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    editor.reset();
}

/** Changes parameters from its own thread every 10 ms, each time to a new value, the way a
    host applies automation at the start of each block. */
class Automation
{
public:
    Automation (juce::AudioProcessorValueTreeState& state, std::vector<int> indices)
    {
        for (auto index : indices)
            parameters.push_back (state.getParameter (parameterRows[(size_t) index].id));

        worker = std::thread (
            [this]
            {
                for (int step = 0; ! stop; ++step)
                {
                    // A slow triangle over the whole range, so that every step is a change.
                    const auto phase = (float) (step % 200) / 100.0f;
                    const auto value = phase <= 1.0f ? phase : 2.0f - phase;
                    for (auto* parameter : parameters)
                        parameter->setValueNotifyingHost (value);
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                }
            });
    }

    ~Automation()
    {
        stop = true;
        worker.join();
    }

private:
    std::vector<juce::RangedAudioParameter*> parameters;
    std::atomic<bool> stop { false };
    std::thread worker;
};

/** What the window shows: nothing (no window), an empty component of the editor's size (what
    any window of the framework costs), the same repainting a knob's area, or the editor. */
enum class Shown
{
    nothing,
    emptyWindow,
    emptyWindowRepainting,
    editor
};

struct EmptyContent final : juce::Component
{
    EmptyContent() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::grey); }
};

/** An empty window whose only drawing is a plain square, repainted at the display's refreshes as
    often as the editor shows a parameter that keeps moving. */
struct RepaintingContent final : juce::Component
{
    explicit RepaintingContent (juce::Rectangle<int> square) : area (square) { setOpaque (true); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::grey);
        g.setColour (lit ? juce::Colours::white : juce::Colours::black);
        g.fillRect (area);
    }

    juce::Rectangle<int> area;
    bool lit = false;
    juce::uint32 lastShown = 0;
    juce::VBlankAttachment refreshes { this, [this]
                                       {
                                           const auto now = juce::Time::getMillisecondCounter();
                                           if (now - lastShown < (juce::uint32) ParameterLink::refreshSpacingMs)
                                               return;
                                           lastShown = now;
                                           lit = ! lit;
                                           repaint (area);
                                       } };
};

/** Where the knob of a parameter lies in the editor at the given size. */
juce::Rectangle<int> knobArea (KesmarAudioProcessor& processor, int width, int height, int parameter)
{
    const auto editor = openEditor (processor, width, height);
    juce::Rectangle<int> found;
    forEachComponentIn (*editor,
                        [&] (juce::Component& c)
                        {
                            if (c.getProperties()[PanelControls::boundParameterId].toString()
                                == parameterRows[(size_t) parameter].id)
                                found = editor->getLocalArea (&c, c.getLocalBounds());
                        });
    jassert (! found.isEmpty());
    return found;
}

/** The message thread's cost over one second per iteration, with the editor in a window
    (or none) and the given parameters automated. */
void messageThreadCost (benchmark::State& state, KesmarAudioProcessor& processor, Shown shown,
                        std::vector<int> automated)
{
    constexpr int width = 810, height = 630;
    std::unique_ptr<juce::Component> content;
    std::unique_ptr<MeasuringWindow> window;
    if (shown != Shown::nothing)
    {
        if (shown == Shown::editor)
            content = openEditor (processor, width, height);
        else if (shown == Shown::emptyWindowRepainting)
            content = std::make_unique<RepaintingContent> (knobArea (processor, width, height, Param::vcfCutoff));
        else
            content = std::make_unique<EmptyContent>();
        content->setSize (width, height);
        window = std::make_unique<MeasuringWindow> (*content);
        // The window's repaint manager keeps polling for 3 s after its last paint.
        runMessageLoop (3500);
    }

    std::unique_ptr<Automation> automation;
    if (! automated.empty())
        automation = std::make_unique<Automation> (processor.getValueTreeState(), automated);
    runMessageLoop (200);

    double cpu = 0.0, timerCpu = 0.0, wall = 0.0, wakeups = 0.0;
    for (auto _ : state)
    {
        if (window != nullptr)
            window->resetCounts();
        // Read outside the message thread's own measure, which it would add to.
        const auto timerCpuStart = timerThreadCpuSeconds();
        const auto cpuStart = threadCpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        wakeups += runMessageLoop (1000);
        cpu += threadCpuSeconds() - cpuStart - (window != nullptr ? window->probeSeconds : 0.0);
        timerCpu += timerThreadCpuSeconds() - timerCpuStart;
        const auto seconds = 1.0e-3 * (juce::Time::getMillisecondCounterHiRes() - wallStart);
        wall += seconds;
        state.SetIterationTime (seconds);
    }

    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["timer_thread_cpu_percent"] = 100.0 * timerCpu / wall;
    state.counters["wakeups_per_s"] = wakeups / wall;
    if (window != nullptr)
    {
        state.counters["repaint_passes_per_s"] = window->passes;
        state.counters["repainted_kpx_per_s"] = window->pixels / 1000.0;
        state.counters["repainted_share"] =
            window->passes > 0 ? window->pixels / window->passes / (width * height) : 0.0;
        state.counters["controls_share"] = controlsShare (*content);
    }

    automation.reset();
    window.reset();
    content.reset();
}
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // The editor stores its size in the per-user settings: keep the user's own file out of it.
    const auto settings = kesmar_host::useScratchSettings ({ 0, 0 });
    juce::String displayError;
    const bool haveDisplay = kesmar_host::prepareDisplayForWindows (displayError);

    {
        juce::ScopedJuceInitialiser_GUI gui;
        KesmarAudioProcessor processor;

        for (const auto afterResize : { false, true })
            for (const auto& size : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
                benchmark::RegisterBenchmark (
                    (std::string (afterResize ? "editor/first_repaint/" : "editor/full_repaint/")
                     + std::to_string (size.first) + "x" + std::to_string (size.second))
                        .c_str(),
                    [&processor, size, afterResize] (benchmark::State& state)
                    { fullRepaint (state, processor, size.first, size.second, afterResize); })
                    ->Unit (benchmark::kMillisecond);

        if (haveDisplay)
        {
            std::vector<int> every;
            for (int i = 0; i < Param::count; ++i)
                every.push_back (i);

            const auto cost = [&processor] (const char* name, Shown open, std::vector<int> automated)
            {
                benchmark::RegisterBenchmark (name, [&processor, open, automated] (benchmark::State& state)
                                              { messageThreadCost (state, processor, open, automated); })
                    ->UseManualTime()
                    ->Iterations (3)
                    ->Unit (benchmark::kMillisecond);
            };
            cost ("editor/closed", Shown::nothing, {});
            cost ("editor/empty_window", Shown::emptyWindow, {});
            cost ("editor/empty_window/repainting_a_knob", Shown::emptyWindowRepainting, {});
            cost ("editor/at_rest", Shown::editor, {});
            cost ("editor/closed/automating_all", Shown::nothing, every);
            cost ("editor/automating_all", Shown::editor, every);
            cost ("editor/closed/automating_one_knob", Shown::nothing, { Param::vcfCutoff });
            cost ("editor/automating_one_knob", Shown::editor, { Param::vcfCutoff });
        }
        else
            std::fprintf (stderr, "kesmar_editor_bench: %s; only the repaint cases run\n", displayError.toRawUTF8());

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    settings.deleteRecursively();
    return 0;
}
