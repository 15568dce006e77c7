#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace zaf::store {

/// Replaces a set of files as a whole. Each file is first copied into a staging directory;
/// only when every copy is there and written out to disk is a list of the moves written, and
/// then each staged file is renamed over its target. A process killed before the list exists
/// leaves every target as it was; one killed after it is finished by `recover`, which every
/// user of a staging directory calls before anything else. So the targets are never a
/// mixture of two sets.
class StagedFiles {
public:
    /// Works in `stagingDirectory`, which must be on the same file system as the targets.
    /// An interrupted earlier run there is recovered first.
    explicit StagedFiles(QString stagingDirectory);
    /// Removes whatever was staged and not committed.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    /// Copies `source` into the staging directory as the future `target`. False, with the
    /// system's reason in `error`, when the copy could not be written whole.
    bool add(const QString& source, const QString& target, QString& error);
    /// Stages `bytes` as the future `target`, as `add` stages a copy.
    bool addContent(const QByteArray& bytes, const QString& target, QString& error);
    /// Where the staged copy of `target` is now (for checks before the commit).
    QString stagedPath(const QString& target) const;
    /// Writes every staged copy out to disk, then moves each over its target. False, with the
    /// reason, when a copy or the list of moves could not be written (nothing replaced then).
    bool commit(QString& error);

    /// Finishes the moves of a run that had written its list, or throws away the copies of
    /// one that had not; then removes the staging directory. False when a move still failed:
    /// the staging directory then stays for the next try.
    static bool recover(const QString& stagingDirectory);

private:
    struct Move {
        QString staged;
        QString target;
    };
    /// Where the next file staged goes; its directory is made when missing.
    QString nextStagedPath(const QString& target, QString& error) const;

    QString m_dir;
    QVector<Move> m_moves;
    bool m_committed = false;
};

/// Copies a file, writes it out to disk and keeps the source's modification time; the
/// target must not exist. False with the system's reason when it could not be written whole.
bool copyFileDurably(const QString& source, const QString& target, QString& error);

/// Tells an observer each step a backup, restore or upgrade has finished ("staged",
/// "listed", "moved", "converted"): the kill tests end the process at chosen steps.
/// Nothing observes them in the program.
void setStepObserver(std::function<void(const char* step)> observer);
/// Reports a finished step to the observer, if there is one.
void reachedStep(const char* step);

} // namespace zaf::store
