#pragma once
// The source units of our own modules, written at build time into a generated source.
#include <vector>

struct UnidadeRegistrada {
    const char* nome;
    int flags;  // FlagUnidade
};

struct ModuloRegistrado {
    const char* arquivo;  // file name of the module, e.g. "Quorvel2013"
    std::vector<UnidadeRegistrada> unidades;
};

const std::vector<ModuloRegistrado>& modulosRegistrados();
