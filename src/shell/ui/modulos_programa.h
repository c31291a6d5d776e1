#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// One module of the running program: the program file or a shared library loaded into it.
struct ModuloPrograma {
    QString arquivo;        // full path
    QStringList contem;     // our units compiled into it, each with its flags suffix
    QStringList requer;     // the libraries it needs (its dynamic section's needed entries)
};

// Every module loaded into this process, the program file first.
std::vector<ModuloPrograma> modulosCarregados();

// Describes the module stored in `arquivo`: its needed libraries read from the file and,
// for our own modules, the units recorded when it was built.
ModuloPrograma descreveModulo(const QString& arquivo);

// The DT_NEEDED entries of an ELF file, in their order; empty for a file that is not a
// readable ELF object of this machine's kind.
QStringList bibliotecasNecessarias(const QString& arquivo);

enum FlagUnidade { UnidadePrincipal = 0x1, UnidadePacote = 0x2, UnidadeFraca = 0x4 };

// The suffix shown after a contained unit's name: " ( Main Unit )" for the main unit,
// a single blank for a unit without flags.
QString sufixoUnidade(int flags);
