#pragma once

// The editor window's benchmarks: one executable, its benchmarks registered by guimain.cpp in a
// fixed order, its files written once per run into one temporary folder.

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

namespace bench {

// The folder of this run's files.
QString workfolder();
// Writes bytes to name in the work folder and returns the path; empty if that failed.
QString writework(const QString& name, const QByteArray& bytes);

// open.cpp: the 200,000-line file with "ADMIRAL" on its second line, for Open and memory.
constexpr int biglinecount = 200000;
QString bigfile();
// A copy of bigfile with one field in ten different, for the comparison.
QString otherfile();
void readfloor(benchmark::State& state);
void openinwindow(benchmark::State& state);
// The first Open in a new process, timed by the child.
void openfresh(benchmark::State& state);
int openchild(int argc, char** argv);
constexpr const char* openchildoption = "--openchild";

// switch.cpp: a vehicle chosen in the list, up to the flag panel's timer tick, in a file of the
// given path, in a window that is shown (and so repaints) or hidden; and the look-up alone, its
// share of that.
void vehicleswitch(benchmark::State& state, const QString& path, bool shown);
void findcarfloor(benchmark::State& state, const QString& path);

// startup.cpp: from starting a process to its open dialog being shown, measured from outside.
void starttodialog(benchmark::State& state);
// The child's side: what the program's main does, until the first file dialog is shown.
int startchild(int argc, char** argv);
constexpr const char* startchildoption = "--startchild";

// comparegui.cpp: the comparison window with the 200,000-line file open, against a copy of it with
// 10 % of its fields different: the list made, and one value taken until the list has followed.
void comparelist(benchmark::State& state);
void comparetake(benchmark::State& state);
// table.cpp: the table of every vehicle over a file: opened up to its first paint, sorted by
// mass, scrolled by a page with its repaint.
void tableopen(benchmark::State& state, const QString& path);
void tablesort(benchmark::State& state, const QString& path);
void tablescroll(benchmark::State& state, const QString& path);
// The 200,000-line file with every tenth line a bike, boat or aircraft line in turn; the table on
// its boat lines: "Werte: Boote" chosen up to the repaint, and a sort by their first value.
QString kindfile();
void tablekindopen(benchmark::State& state, const QString& path);
void tablekindsort(benchmark::State& state, const QString& path);

// checkwindow.cpp: an edit in a shown window beside the open list of findings, up to the list's
// repaint, in a file of the given path; the 200,000-line file with a few findings or with more
// than the list holds.
void checkrefresh(benchmark::State& state, const QString& path);
QString checkfile(bool findings);

// previewgui.cpp: the preview of a copy of the big file replaced on disk by one where every line
// differs; the copy made, and the replacement, for the memory's child too.
QString previewcopy(const QString& name);
bool replacebychanged(const QString& path);
void previewall(benchmark::State& state);

// recoverygui.cpp: an edit in a file of the given path, then the longest turn of the window's
// event loop in the three seconds in which the recovery copy is written; a file of 1,000,000
// vehicle lines.
void recoverycopy(benchmark::State& state, const QString& path);
QString millionfile();

} // namespace bench
