#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

/** This test program run again in a process of its own, started by exec: unlike a fork, the
    child inherits none of this process's threads and none of the locks they may hold. */
struct FreshProcess
{
    /** Its standard output. */
    std::string output;
    /** Ended by returning or exit, with this code; otherwise killed by signal. */
    bool exited = false;
    int code = -1, signal = 0;

    /** Killed by a signal; a run that could not start at all is no crash. */
    bool crashed() const { return signal != 0; }

    /** With a launcher (a program and its arguments, such as a checker), that program is
        started with this program's path and the arguments after its own. */
    static FreshProcess run (const std::vector<std::string>& arguments, const std::vector<std::string>& launcher = {})
    {
        FreshProcess result;
        int channel[2];
        if (pipe (channel) != 0)
            return result;

        std::vector<std::string> words { "/proc/self/exe" };
        if (! launcher.empty())
        {
            char self[4096] {};
            const auto length = readlink ("/proc/self/exe", self, sizeof (self) - 1);
            words = launcher;
            words.emplace_back (self, length > 0 ? (std::size_t) length : 0);
        }
        words.insert (words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back (word.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, channel[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, channel[0]);
        pid_t child = 0;
        const auto failed = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        close (channel[1]);

        if (failed == 0)
        {
            char buffer[4096];
            for (ssize_t got; (got = read (channel[0], buffer, sizeof (buffer))) > 0;)
                result.output.append (buffer, (size_t) got);
            int status = 0;
            waitpid (child, &status, 0);
            result.exited = WIFEXITED (status);
            result.code = result.exited ? WEXITSTATUS (status) : -1;
            result.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
        }
        close (channel[0]);
        return result;
    }
};

/** What this program does in place of its tests when a test starts it as a child run
    ("--child <name> <argument>..."): a crash there is counted by the test, not fatal to it. */
class ChildRun
{
public:
    using Function = int (*) (const std::vector<std::string>& arguments);

    /** Registers a run; at namespace scope, before main. */
    ChildRun (const char* name, Function function) { runs().emplace_back (name, function); }

    /** The exit code of the run that the arguments ask for; empty when they ask for none. Call
        from main, once the framework is initialised. */
    static std::optional<int> runIfAsked (int argc, char** argv)
    {
        if (argc < 3 || std::string (argv[1]) != "--child")
            return std::nullopt;
        // A run that hangs ends as a crash instead of holding up the test that waits for it.
        alarm (60);
        for (const auto& [name, function] : runs())
            if (name == argv[2])
                return function ({ argv + 3, argv + argc });
        return 2;
    }

    /** The named run in a fresh process of this program. */
    static FreshProcess start (const std::string& name, std::vector<std::string> arguments,
                               const std::vector<std::string>& launcher = {})
    {
        arguments.insert (arguments.begin(), { "--child", name });
        return FreshProcess::run (arguments, launcher);
    }

private:
    static std::vector<std::pair<std::string, Function>>& runs()
    {
        static std::vector<std::pair<std::string, Function>> registered;
        return registered;
    }
};
