/*
 * Reads which shared libraries an ELF file names as needed and lists the modules loaded into this
 * process. bibliotecasNecessarias maps the file, checks its magic, byte order and class, and hands
 * the bytes to necessarias. That function walks the program headers, then the dynamic section,
 * then the string table, and every read goes through the bounds check in le. modulosCarregados
 * gathers module names through dl_iterate_phdr and coletaModulo, turns each into an absolute path
 * and drops duplicates. It then describes each path with descreveModulo, which adds the units
 * recorded for a module of the same file name.
 */
#include "shell/ui/modulos_programa.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <elf.h>
#include <limits>
#include <link.h>
#include <string>

#include "platform/platform_names.h"
#include "shell/ui/unidades_registradas.h"

namespace {

// Copies a T out of the buffer only when all sizeof(T) bytes lie inside it. Testing deslocamento >
// tamanho first keeps tamanho - deslocamento from wrapping. With tamanho 100, an 8-byte T fits at
// offset 92 but not at 96, where only 4 bytes remain.
template <class T>
bool le(const uchar* dados, quint64 tamanho, quint64 deslocamento, T& saida)
{
    if (deslocamento > tamanho || tamanho - deslocamento < sizeof(T))
        return false;
    std::memcpy(&saida, dados + deslocamento, sizeof(T));
    return true;
}

template <class Ehdr, class Phdr, class Dyn>
QStringList necessarias(const uchar* dados, quint64 tamanho)
{
    Ehdr cabecalho;
    // A header entry size other than the struct's would misplace every entry read below, so such a
    // file gives an empty list.
    if (!le(dados, tamanho, 0, cabecalho) || cabecalho.e_phentsize != sizeof(Phdr))
        return {};

    std::vector<Phdr> carregados;
    bool temDinamica = false;
    Phdr dinamica{};
    for (quint64 i = 0; i < cabecalho.e_phnum; ++i) {
        Phdr ph;
        // Any header entry that would run past the file ends the whole walk with an empty list,
        // not just that entry.
        if (!le(dados, tamanho, quint64(cabecalho.e_phoff) + i * sizeof(Phdr), ph))
            return {};
        if (ph.p_type == PT_LOAD) {
            carregados.push_back(ph);
        } else if (ph.p_type == PT_DYNAMIC) {
            dinamica = ph;
            temDinamica = true;
        }
    }
    if (!temDinamica)
        return {};

    std::vector<quint64> nomes;
    // Without a DT_STRSZ entry the table size stays at the maximum, so only the file's end bounds
    // the names.
    quint64 tabela = 0, tamanhoTabela = std::numeric_limits<quint64>::max();
    bool temTabela = false;
    for (quint64 off = dinamica.p_offset; off - dinamica.p_offset < dinamica.p_filesz;
         off += sizeof(Dyn)) {
        Dyn d;
        // The walk stops at DT_NULL, at the segment's file size, or at the first entry that would
        // run past the file.
        if (!le(dados, tamanho, off, d) || d.d_tag == DT_NULL)
            break;
        if (d.d_tag == DT_NEEDED)
            nomes.push_back(d.d_un.d_val);
        else if (d.d_tag == DT_STRTAB) {
            tabela = d.d_un.d_ptr;
            temTabela = true;
        } else if (d.d_tag == DT_STRSZ)
            tamanhoTabela = d.d_un.d_val;
    }
    if (!temTabela)
        return {};

    // The string table is given by address: find the loaded segment that holds it.
    quint64 inicio = 0;
    bool achou = false;
    for (const Phdr& ph : carregados) {
        // Example: a table at address 0x4000, inside a segment with p_vaddr 0x3000 and p_offset
        // 0x2800, starts at file offset 0x3800.
        if (tabela >= ph.p_vaddr && tabela - ph.p_vaddr < ph.p_filesz) {
            inicio = quint64(ph.p_offset) + (tabela - ph.p_vaddr);
            achou = true;
            break;
        }
    }
    if (!achou || inicio >= tamanho)
        return {};
    // The end is clamped to the file. inicio + tamanhoTabela is used only when the table fits,
    // which also keeps that sum from overflowing.
    const quint64 fim = tamanhoTabela > tamanho - inicio ? tamanho : inicio + tamanhoTabela;

    QStringList resultado;
    for (quint64 n : nomes) {
        // A name offset outside the table is skipped instead of failing the whole list.
        if (n >= fim - inicio)
            continue;
        const char* s = reinterpret_cast<const char*>(dados + inicio + n);
        const quint64 max = fim - inicio - n;
        // A name is taken only when its zero terminator lies inside the table; a name with no
        // terminator there is dropped.
        const void* zero = std::memchr(s, 0, max);
        if (!zero)
            continue;
        resultado << QString::fromUtf8(s, int(static_cast<const char*>(zero) - s));
    }
    return resultado;
}

int coletaModulo(dl_phdr_info* info, size_t, void* dados)
{
    auto* nomes = static_cast<std::vector<std::string>*>(dados);
    // A null name is kept as an empty string so positions still follow the load order. Returning 0
    // lets dl_iterate_phdr go on to the next module.
    nomes->emplace_back(info->dlpi_name ? info->dlpi_name : "");
    return 0;
}

}  // namespace

QStringList bibliotecasNecessarias(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 tamanho = f.size();
    if (tamanho < EI_NIDENT)
        return {};
    // The mapping belongs to f and goes away when f is destroyed on return. The names are copied
    // into QStrings before that happens.
    const uchar* dados = f.map(0, tamanho);
    if (!dados)
        return {};
    const quint64 n = quint64(tamanho);
    if (std::memcmp(dados, ELFMAG, SELFMAG) != 0)
        return {};
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const unsigned char nativa = ELFDATA2LSB;
#else
    const unsigned char nativa = ELFDATA2MSB;
#endif
    // Only files in this machine's byte order are read, because fields are copied raw without any
    // swapping.
    if (dados[EI_DATA] != nativa)
        return {};
    if (dados[EI_CLASS] == ELFCLASS64)
        return necessarias<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(dados, n);
    if (dados[EI_CLASS] == ELFCLASS32)
        return necessarias<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(dados, n);
    return {};
}

QString sufixoUnidade(int flags)
{
    // Starts with one blank and is wrapped only if a flag added text. Flags 3 give " ( Main Unit
    // Package Unit )", and 0 leaves " ".
    QString s = QStringLiteral(" ");
    if (flags & UnidadePrincipal)
        s += QStringLiteral("Main Unit ");
    if (flags & UnidadePacote)
        s += QStringLiteral("Package Unit ");
    if (flags & UnidadeFraca)
        s += QStringLiteral("Weak Unit ");
    if (s.size() > 1)
        s = QStringLiteral(" (") + s + QLatin1Char(')');
    return s;
}

ModuloPrograma descreveModulo(const QString& arquivo)
{
    ModuloPrograma m;
    m.arquivo = arquivo;
    m.requer = bibliotecasNecessarias(arquivo);
    const QString nome = QFileInfo(arquivo).fileName();
    // Matching uses the file name alone, so a file of the same name in any folder gets the
    // registered units. Every matching record adds its units.
    for (const ModuloRegistrado& r : modulosRegistrados()) {
        if (nome != QLatin1String(r.arquivo))
            continue;
        for (const UnidadeRegistrada& u : r.unidades)
            m.contem << QLatin1String(u.nome) + sufixoUnidade(u.flags);
    }
    return m;
}

std::vector<ModuloPrograma> modulosCarregados()
{
    std::vector<std::string> nomes;
    dl_iterate_phdr(coletaModulo, &nomes);

    std::vector<ModuloPrograma> modulos;
    QStringList vistos;
    for (size_t i = 0; i < nomes.size(); ++i) {
        QString caminho;
        // The first entry, when its name is empty, is the program itself, so its path is taken
        // from /proc/self/exe.
        if (i == 0 && nomes[i].empty()) {
            caminho = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        } else {
            // The kernel's vDSO is named without a path: it is no file of the program.
            const QString nome = QString::fromLocal8Bit(nomes[i].c_str());
            if (!nome.contains(QLatin1Char('/')))
                continue;
            caminho = QFileInfo(nome).absoluteFilePath();
        }
        // A path reached twice is described once, in the position where it first appeared.
        if (caminho.isEmpty() || vistos.contains(caminho))
            continue;
        vistos << caminho;
        modulos.push_back(descreveModulo(caminho));
    }
    return modulos;
}
