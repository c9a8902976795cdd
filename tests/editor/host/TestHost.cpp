// A minimal VST3 host for driving the plug-in's editor with real mouse events.
//
// Usage: pardune_test_host <path to the .vst3 bundle>
//
// It loads the bundle through JUCE's VST3 hosting classes, opens the plug-in's
// editor in a window and prints one line
//     editor <x> <y> <width> <height> <window id>
// once the editor is on screen (screen coordinates of the editor, X id of the
// top-level window). Then it answers commands on stdin, one per line:
//     text <index>    ->  text <index> <the parameter's value text as the host holds it>
//     saved <element> ->  saved <element> <the element's text in the state the host would save now>
//     changes         ->  changes reported <number of parameter changes the host was told of>
//     quit            ->  closes the editor and exits
// Every answer is one line on stdout.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <iostream>

namespace
{
    void reply (const juce::String& line)
    {
        std::cout << line << std::endl;
    }

    //==============================================================================
    /*  The plug-in's own state document inside what the host saves of it.

        The host keeps a value of its own for each parameter and changes it only
        when the plug-in reports a change, which the panel's edits never do. So
        what the editor wrote is read from the state the host would store in its
        project: the component's state, base64 inside the host's XML, holds the
        plug-in's block (the framework's binary XML, after the VST3 wrapper's
        headers) somewhere within it.
    */
    std::unique_ptr<juce::XmlElement> readPluginDocument (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);

        const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

        if (head == nullptr)
            return {};

        auto* component = head->getChildByName ("IComponent");
        juce::MemoryBlock bytes;

        if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText()))
            return {};

        // The framework's binary XML starts with this magic number, little-endian.
        const juce::uint8 magic[] = { 0x56, 0x43, 0x32, 0x21 };
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        const auto size = (int) bytes.getSize();

        for (int offset = 0; offset + (int) sizeof (magic) <= size; ++offset)
            if (std::memcmp (data + offset, magic, sizeof (magic)) == 0)
                if (auto document = juce::AudioProcessor::getXmlFromBinary (data + offset, size - offset))
                    return document;

        return {};
    }

    //==============================================================================
    // Counts what the plug-in reports to its host, so a test can check that edits
    // made on the panel are not reported.
    struct HostNotificationCounter final  : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override   { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override  {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++changes; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override   { ++changes; }

        std::atomic<int> changes { 0 };
    };

    //==============================================================================
    struct PluginWindow final  : public juce::DocumentWindow
    {
        explicit PluginWindow (juce::AudioProcessorEditor& editor)
            : DocumentWindow ("Pardune test host", juce::Colours::black, 0)
        {
            setUsingNativeTitleBar (false);
            setTitleBarHeight (0);
            setContentNonOwned (&editor, true);
            setTopLeftPosition (40, 40);
            setVisible (true);
        }

        void closeButtonPressed() override  { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
    };

    //==============================================================================
    class StdinReader final  : public juce::Thread
    {
    public:
        explicit StdinReader (std::function<void (juce::String)> onLine)
            : Thread ("stdin reader"), handleLine (std::move (onLine))
        {
        }

        void run() override
        {
            std::string line;

            while (! threadShouldExit() && std::getline (std::cin, line))
            {
                const auto text = juce::String (line).trim();

                // Stop reading at once: the application waits for this thread as it quits.
                if (text == "quit")
                    break;

                juce::MessageManager::callAsync ([handler = handleLine, text] { handler (text); });
            }

            juce::MessageManager::callAsync ([handler = handleLine] { handler ("quit"); });
        }

    private:
        std::function<void (juce::String)> handleLine;
    };
}

//==============================================================================
class TestHostApplication final  : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override     { return "Pardune test host"; }
    const juce::String getApplicationVersion() override  { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override           { return true; }

    void initialise (const juce::String& commandLine) override
    {
        const auto bundlePath = commandLine.trim().unquoted();

        formatManager.addFormat (new juce::VST3PluginFormat());

        juce::OwnedArray<juce::PluginDescription> types;

        for (auto* format : formatManager.getFormats())
            format->findAllTypesForFile (types, bundlePath);

        if (types.isEmpty())
            return fail ("no plug-in found in " + bundlePath);

        juce::String error;
        plugin = formatManager.createPluginInstance (*types[0], 44100.0, 512, error);

        if (plugin == nullptr)
            return fail ("could not load the plug-in: " + error);

        plugin->addListener (&counter);
        plugin->prepareToPlay (44100.0, 512);

        editor.reset (plugin->createEditorIfNeeded());

        if (editor == nullptr)
            return fail ("the plug-in made no editor");

        window = std::make_unique<PluginWindow> (*editor);

        // Say where the editor is once the window has been put on screen; the plug-in's
        // own window is embedded in it a little later, which the caller waits for.
        juce::MessageManager::callAsync ([this]
        {
            const auto bounds = editor->getScreenBounds();
            const auto windowId = (juce::pointer_sized_uint) window->getWindowHandle();

            reply ("editor " + juce::String (bounds.getX()) + " " + juce::String (bounds.getY()) + " "
                   + juce::String (bounds.getWidth()) + " " + juce::String (bounds.getHeight()) + " "
                   + juce::String (windowId));

            reader.startThread();
        });
    }

    void shutdown() override
    {
        reader.signalThreadShouldExit();

        window.reset();
        editor.reset();

        if (plugin != nullptr)
        {
            plugin->releaseResources();
            plugin->removeListener (&counter);
        }

        plugin.reset();
    }

    void systemRequestedQuit() override  { quit(); }

private:
    void fail (const juce::String& message)
    {
        std::cerr << message << std::endl;
        setApplicationReturnValue (1);
        quit();
    }

    void handleCommand (const juce::String& line)
    {
        const auto command = line.upToFirstOccurrenceOf (" ", false, false);
        const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

        if (command == "text")
        {
            const auto index = argument.getIntValue();
            const auto& parameters = plugin->getParameters();

            if (juce::isPositiveAndBelow (index, parameters.size()))
                reply ("text " + juce::String (index) + " " + parameters[index]->getCurrentValueAsText());
            else
                reply ("text " + juce::String (index) + " ?");
        }
        else if (command == "saved")
        {
            const auto document = readPluginDocument (*plugin);
            auto* element = document != nullptr ? document->getChildByName (argument) : nullptr;

            reply ("saved " + argument + " " + (element != nullptr ? element->getAllSubText().trim() : juce::String ("?")));
        }
        else if (command == "changes")
        {
            reply ("changes reported " + juce::String (counter.changes.load()));
        }
        else if (command == "quit")
        {
            quit();
        }
        else if (command.isNotEmpty())
        {
            reply ("unknown " + command);
        }
    }

    juce::AudioPluginFormatManager formatManager;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<PluginWindow> window;
    HostNotificationCounter counter;
    StdinReader reader { [this] (juce::String line) { handleCommand (line); } };
};

START_JUCE_APPLICATION (TestHostApplication)
