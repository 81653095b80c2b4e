#pragma once
// The subcommands of wartime-files. Each takes its arguments with its own name
// first and gives the program's exit code.

#include <QStringList>

namespace batch {

int Convert(const QStringList& arguments);
int Measure(const QStringList& arguments);
int Records(const QStringList& arguments);
int Apply(const QStringList& arguments);
int Compare(const QStringList& arguments);
int Merge(const QStringList& arguments);

}  // namespace batch
