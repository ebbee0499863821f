#pragma once
// A test program can start a copy of itself as a child process that plays one
// role (holds the data-file lock, runs a backup …) so a test sees what another
// process does to the files. The child's role and arguments come in the
// environment; HOTEL_TEST_MAIN runs the role instead of the tests.
#include <QProcess>
#include <QString>
#include <QStringList>

// Set in the child's environment: the role name, then its arguments joined by '\n'.
inline constexpr const char *kChildRoleVariable = "HOTEL_TEST_CHILD_ROLE";

// In the child: runs the role named in the environment and returns its exit
// code, or -1 when no role is set (the normal test run).
int RunChildRoleIfAsked(int argc, char **argv);

// Starts this program as a child playing `role`. The child prints "ready\n"
// once it is in the wanted state; Start waits for that up to `timeoutMs`.
bool StartChildRole(QProcess &child, const QString &role, const QStringList &args, int timeoutMs = 10000);
