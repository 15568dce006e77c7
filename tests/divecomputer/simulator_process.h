#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace zaf::test {

/// A simulator of tools/simulators running as a process of its own for one test; the
/// pseudo-terminal it serves is the first line it prints. Ended when the test is over.
class SimulatorProcess {
public:
    SimulatorProcess(const QString& script, const QStringList& args)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        QList<QByteArray> argv = {QByteArrayLiteral("python3"),
                                  (QStringLiteral(ZAF_SIMULATORS_DIR "/") + script).toLocal8Bit()};
        for (const QString& a : args)
            argv << a.toLocal8Bit();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> raw;
            for (QByteArray& a : argv)
                raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execvp("python3", raw.data());
            ::_exit(127);
        }
        ::close(out[1]);
        m_out = ::fdopen(out[0], "r");
        char line[256] = {};
        if (m_out && std::fgets(line, sizeof line, m_out))
            m_path = QString::fromLocal8Bit(line).trimmed();
    }
    ~SimulatorProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out)
            std::fclose(m_out);
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    /// The pseudo-terminal's path; empty when the simulator did not start.
    const QString& path() const { return m_path; }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    QString m_path;
};

} // namespace zaf::test
