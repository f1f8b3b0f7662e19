#pragma once
// Folders of the program. The temporary folder is a private
// per-user folder (mode 0700); "beside the executable" is a setting whose default is the
// executable's own folder. Folder texts returned here end with "/".

#include <QString>

// The private per-user folder for the per-user ini file, the error log and temporary files:
// NV_TEMP_DIR when set, else the user's cache folder (~/.cache/nvorder/), else
// <system temp>/nvorder-<uid>/. The folder is created with mode 0700 and must be a real
// folder owned by the user; an empty text when no such folder can be had.
QString PastaTemporaria();
// Fixes the folder (tests); an empty text restores the default.
void DefinePastaTemporaria(const QString& pasta);

// The executable's folder: NV_EXE_DIR when set, else the folder of the running program.
QString ExecutableDir();
void SetExecutableDir(const QString& dir); // an empty text restores the default

// The user's documents folder, where a folder setting that is empty or names no folder falls back:
// the desktop's documents folder, else the home folder.
QString PastaDocumentos();
void DefinePastaDocumentos(const QString& pasta); // fixes it (tests); an empty text restores the default

// The executable's file name without folder ("NVORDER").
QString ExecutableName();
void SetExecutableName(const QString& name); // an empty text restores the default

// The base folder of the daily logs: NV_LOG_DIR when set, else the executable's folder.
QString LogBaseDir();
void SetLogBaseDir(const QString& dir); // an empty text restores the default

// "/" and "\" both end a folder name: paths read from the database or ini files may hold "\".
bool IsPathDelimiter(QChar c);
// Turns every "\" into "/".
QString NormalizePath(const QString& path);
// The path with "/" appended unless it already ends with a delimiter (an empty text stays empty).
QString WithTrailingDelimiter(const QString& path);
