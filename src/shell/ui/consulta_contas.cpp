/*
 * Runs the chart-of-accounts inquiry. The dialog reads its filter fields into a FiltroConsulta,
 * and montaConsulta turns them into one grouped SQL statement with bound parameters.
 * ConsultaResultado runs that statement and serves the rows to the grid as a table model. Invalid
 * input comes back as an EntradaInvalida naming the field to focus. The footer shows the sum of
 * EMPENHADO, and that column widens to fit its largest and smallest amounts.
 */
#include "shell/ui/consulta_contas.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <type_traits>
#include <variant>

#include "platform/br_format.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "shell/ui/aguarde_vista.h"
#include "shell/ui/caixa_erro.h"
#include "shell/ui/date_edit.h"
#include "shell/ui/desenhos.h"

TFrmConsultaContas* FrmConsultaContas = nullptr;

namespace {

// Each COALESCE takes the code from the journal entry first, then from the budget records, then
// from the former program code; the join on TABSUBFUNCAO repeats the same expression. The text
// ends after WHERE with a condition, so each filter can append its own AND clause.
const QString kSelect = QStringLiteral(
    "SELECT        P.BALCO,         P.DATAE,         COALESCE(P.CDFUNCAO,    D.FUNCAO,    "
    "SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS \"FUNCAO\",         COALESCE(P.CDSUBFUNCAO, "
    "D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS \"SUBFUNCAO\",         P.FONGRUPO, "
    "COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\",         COALESCE(P.VINCODIGO,'000') AS "
    "\"VINCODIGO\",         COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", "
    "T.NOME,         CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS "
    "\"EMPENHADO\"         FROM CONDIA_TCE P         LEFT JOIN FONGRUPO F     ON F.FONGRUPO  "
    "= P.FONGRUPO         LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO "
    "= P.VINCODIGO         LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES         LEFT "
    "JOIN DESPES E       ON E.PKEMP     = P.PKEMP         LEFT JOIN TABCATEC T     ON T.CATEC   "
    "  = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)         LEFT JOIN TABSUBFUNCAO S ON "
    "S.SUBFUNCAO = COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))     "
    "WHERE (NOT P.BALCO IS NULL) ");
// The nine columns before EMPENHADO form the group, and EMPENHADO is the sum of credits minus
// debits. ORDER BY leaves out SUBFUNCAO (4), VINCODIGO (7) and NOME (9).
const QString kGroup = QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9");
const QString kOrder = QStringLiteral("        ORDER BY 1,2,3,5,6,8");

// Same text as the SUBFUNCAO expression in kSelect, so the range filter compares the value the
// grid shows.
const QString kSubFuncao =
    QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");

// The codes compare as numbers, as the journal's digit texts always did.
const QString kInteiro = QStringLiteral("CAST(? AS BIGINT)");

struct Coluna {
    const char* campo;
    int largura;  // 0: wide enough for its title
};
// The order here is the grid's column order and the model's column index; kColunaEmpenhado must
// stay the index of EMPENHADO.
const Coluna kColunas[] = {
    {"BALCO", 63},    {"DATAE", 68},     {"FUNCAO", 48},    {"SUBFUNCAO", 68}, {"FONGRUPO", 0},
    {"VINGRUPO", 59}, {"VINCODIGO", 0},  {"CATEC", 72},     {"NOME", 208},     {"EMPENHADO", 79},
};
constexpr int kNumColunas = int(std::size(kColunas));
constexpr int kColunaEmpenhado = 9;

// A whole number as typed, blanks around it allowed (they never changed its meaning).
std::optional<qint64> inteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // One leading sign is allowed, but a sign alone is not a number: "+" and "-" give nullopt.
    int i = (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    // Only ASCII digits may follow the sign, so "1.0", "1e3" and "12 3" are refused here before
    // toLongLong sees them.
    for (int j = i; j < t.size(); ++j)
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // toLongLong still fails for digit strings beyond the qint64 range, such as twenty nines.
    if (!ok)
        return std::nullopt;
    return v;
}

// The error carries the widget's object name, so the dialog can put the focus back on that field.
qint64 inteiroOuErro(const QString& texto, const char* campo, const QString& rotulo)
{
    if (auto v = inteiro(texto))
        return *v;
    throw EntradaInvalida{QLatin1String(campo),
                          QStringLiteral("O campo %1 aceita apenas um número inteiro.\r"
                                         "Valor digitado: \"%2\"")
                              .arg(rotulo, texto)};
}

std::optional<fbdriver::Decimal> comoDecimal(const fbdriver::Value& v)
{
    if (const auto* d = std::get_if<fbdriver::Decimal>(&v))
        return *d;
    if (const auto* i = std::get_if<qint64>(&v))
        return fbdriver::Decimal{*i, 0};
    // A double is taken as an amount in cents: 12.5 becomes units 1250 at scale 2.
    if (const auto* f = std::get_if<double>(&v))
        return fbdriver::Decimal{qint64(std::llround(*f * 100.0)), 2};
    // Texts, dates and nulls give nullopt and are skipped by the total and the extremes.
    return std::nullopt;
}

qint64 potencia10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Both sides are brought to the larger scale: 1.5 {15,1} against 1.25 {125,2} compares 150 with
// 125.
bool menorQue(const fbdriver::Decimal& a, const fbdriver::Decimal& b)
{
    const int escala = std::max(a.scale, b.scale);
    return a.units * potencia10(escala - a.scale) < b.units * potencia10(escala - b.scale);
}

// Display text for each kind of value; dates use the platform's format, and booleans read True or
// False.
QString texto(const fbdriver::Value& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, fbdriver::Decimal>)
                return x.toString();
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, QDate>)
                return platform::formatDate(x);
            else if constexpr (std::is_same_v<T, QDateTime>)
                return platform::formatDateTime(x);
            else if constexpr (std::is_same_v<T, QTime>)
                return x.toString(QStringLiteral("HH:mm:ss"));
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("True") : QStringLiteral("False");
            else
                return {};
        },
        v);
}

}  // namespace

// Each filled filter appends one AND clause and pushes its parameters in placeholder order, so
// params lines up with the ? marks of the final text.
ComandoConsulta montaConsulta(const FiltroConsulta& f)
{
    ComandoConsulta c;
    QString filtro;
    // The cast keeps a prefix longer than its column from being refused as a truncation:
    // it simply matches nothing.
    auto prefixo = [&](const QString& coluna, const QString& valor, const char* campo,
                       const QString& rotulo) {
        // An empty field puts no condition on its column.
        if (valor.isEmpty())
            return;
        // A prefix longer than kMaxPrefixo is refused with the field named, before anything
        // reaches the database.
        if (valor.size() > kMaxPrefixo)
            throw EntradaInvalida{QLatin1String(campo),
                                  QStringLiteral("O campo %1 aceita até %2 caracteres.")
                                      .arg(rotulo)
                                      .arg(kMaxPrefixo)};
        filtro += QStringLiteral(" AND (%1 STARTING WITH CAST(? AS VARCHAR(%2))) ")
                      .arg(coluna)
                      .arg(kMaxPrefixo);
        c.params.emplace_back(valor);
    };

    prefixo(QStringLiteral("P.BALCO"), f.conta, "edConta", QStringLiteral("Conta (Balco)"));
    // The date range applies only when both ends are valid; one date alone is ignored.
    if (f.dtIni.isValid() && f.dtFim.isValid()) {
        filtro += QStringLiteral(" AND (P.DATAE >= ? AND P.DATAE <= ?)");
        c.params.emplace_back(f.dtIni);
        c.params.emplace_back(f.dtFim);
    }
    // The SubFunção range also needs both ends. Each end is parsed before anything is bound, so a
    // bad value throws with that field's name.
    if (!f.sub1.isEmpty() && !f.sub2.isEmpty()) {
        const qint64 de = inteiroOuErro(f.sub1, "edSub1", QStringLiteral("SubFunção"));
        const qint64 ate = inteiroOuErro(f.sub2, "edSub2", QStringLiteral("SubFunção (até)"));
        // Both ends are inclusive and numeric: 2 to 4 keeps subfunctions 2, 3 and 4, whatever
        // leading zeros the codes have.
        filtro += QStringLiteral(" AND (((%1 >= %2) ").arg(kSubFuncao, kInteiro) +
                  QStringLiteral("  AND  (%1 <= %2))) ").arg(kSubFuncao, kInteiro);
        c.params.emplace_back(de);
        c.params.emplace_back(ate);
    }
    prefixo(QStringLiteral("E.CATEC"), f.catec, "edCatec", QStringLiteral("Categoria (Catec)"));
    prefixo(QStringLiteral("P.FONGRUPO"), f.fon, "edFon", QStringLiteral("FonGrupo"));
    if (!f.funcao.isEmpty()) {
        const qint64 funcao = inteiroOuErro(f.funcao, "edFuncao", QStringLiteral("Função"));
        filtro += QStringLiteral(" AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT "
                                 "FROM 1 FOR 2)) =  %1) ")
                      .arg(kInteiro);
        c.params.emplace_back(funcao);
    }
    prefixo(QStringLiteral("P.VINGRUPO"), f.vinGrupo, "edVinGrupo", QStringLiteral("VinGrupo"));
    // "edVinGodigo" is the widget's object name, which BitBtn1Click matches to focus the field.
    prefixo(QStringLiteral("P.VINCODIGO"), f.vinCodigo, "edVinGodigo", QStringLiteral("VinGódigo"));

    // The filters go between the WHERE of kSelect and the GROUP BY.
    c.sql = kSelect + filtro + kGroup + kOrder;
    return c;
}

// ---------------------------------------------------------------- ConsultaResultado

void ConsultaResultado::open(fbdriver::Connection& connection, const ComandoConsulta& comando)
{
    // The model is reset to empty first, so a query that throws leaves it inactive instead of
    // showing the old rows.
    close();
    fbdriver::ResultSet result = connection.query(comando.sql, comando.params);
    // The query runs before beginResetModel, so a throw never leaves a reset half done.
    beginResetModel();
    result_ = std::move(result);
    active_ = true;
    endResetModel();
}

void ConsultaResultado::close()
{
    beginResetModel();
    result_ = {};
    active_ = false;
    endResetModel();
}

int ConsultaResultado::coluna(const QString& field) const
{
    // Case-insensitive lookup by name; -1 when the column is missing, as before any open.
    for (size_t i = 0; i < result_.columns.size(); ++i)
        if (result_.columns[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const fbdriver::Value& ConsultaResultado::valor(int row, const QString& field) const
{
    // Out-of-range rows and unknown columns get this null value, so the reference returned always
    // stays valid.
    static const fbdriver::Value nulo;
    const int c = coluna(field);
    if (row < 0 || row >= recordCount() || c < 0)
        return nulo;
    return result_.rows[size_t(row)][size_t(c)];
}

std::optional<fbdriver::Decimal> ConsultaResultado::total() const
{
    const int c = coluna(QStringLiteral("EMPENHADO"));
    // No column or no rows gives nullopt, which mostraTotal shows as an empty footer.
    if (c < 0 || result_.rows.empty())
        return std::nullopt;
    fbdriver::Decimal soma{0, 0};
    bool algum = false;
    for (const auto& row : result_.rows) {
        const auto d = comoDecimal(row[size_t(c)]);
        if (!d)
            continue;
        algum = true;
        // The running sum is raised to the widest scale seen, so no cents are lost. For example,
        // 1.5 {15,1} plus 2.25 {225,2} becomes {150,2} + 225 = {375,2}, that is 3.75.
        if (d->scale > soma.scale) {
            soma.units *= potencia10(d->scale - soma.scale);
            soma.scale = d->scale;
        }
        soma.units += d->units * potencia10(soma.scale - d->scale);
    }
    // Rows whose EMPENHADO is never numeric also give nullopt.
    if (!algum)
        return std::nullopt;
    return soma;
}

std::vector<fbdriver::Decimal> ConsultaResultado::extremosEmpenhado() const
{
    const int c = coluna(QStringLiteral("EMPENHADO"));
    std::optional<fbdriver::Decimal> maior, menor;
    if (c >= 0) {
        for (const auto& row : result_.rows) {
            const auto d = comoDecimal(row[size_t(c)]);
            if (!d)
                continue;
            if (!maior || menorQue(*maior, *d))
                maior = d;
            if (!menor || menorQue(*d, *menor))
                menor = d;
        }
    }
    // The largest amount first, then the smallest, since a negative amount can print wider than
    // the largest. One numeric row gives the same value twice; none gives an empty vector.
    std::vector<fbdriver::Decimal> r;
    for (const auto& d : {maior, menor})
        if (d)
            r.push_back(*d);
    return r;
}

int ConsultaResultado::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : recordCount();
}

int ConsultaResultado::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kNumColunas;
}

QVariant ConsultaResultado::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= kNumColunas)
        return {};
    const bool empenhado = index.column() == kColunaEmpenhado;
    // EMPENHADO is right-aligned, like amounts; every other column is left-aligned.
    if (role == Qt::TextAlignmentRole)
        return empenhado ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Values are looked up by the column's field name, so the grid's order does not depend on the
    // column order in the SQL.
    const fbdriver::Value& v = valor(index.row(), QLatin1String(kColunas[index.column()].campo));
    if (empenhado) {
        const auto d = comoDecimal(v);
        // Amounts are formatted as currency through a double; a value that is not numeric shows
        // empty.
        return d ? platform::formatCurrency(d->toDouble()) : QString();
    }
    return texto(v);
}

QVariant ConsultaResultado::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The vertical header shows no text; the dialog keeps it narrow.
    if (orientation == Qt::Vertical)
        return QString();
    if (section < 0 || section >= kNumColunas)
        return {};
    return QLatin1String(kColunas[section].campo);
}

// ---------------------------------------------------------------- TFrmConsultaContas

TFrmConsultaContas::TFrmConsultaContas(QWidget* parent) : QDialog(parent)
{
    // Published while the dialog lives; the destructor clears it.
    FrmConsultaContas = this;
    setObjectName(QStringLiteral("FrmConsultaContas"));
    setWindowTitle(QStringLiteral("Consulta Contas do Plano de Contas"));
    setFont(desenhos::tahoma(11));
    resize(909, 439);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setFixedHeight(61);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(8, 4, 8, 4);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(2);

    int coluna = 0;
    // Each call puts the label on row 0 and the field on row 1 of the next grid column. It records
    // the field for tab order and focus lookup, and routes the field's events through eventFilter.
    auto adiciona = [&](QWidget* w, const char* nome, const QString& rotulo, int largura,
                        bool azul) {
        w->setObjectName(QLatin1String(nome));
        w->setFixedWidth(largura);
        auto* l = new QLabel(rotulo, painel);
        l->setBuddy(w);
        if (azul) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::blue);
            l->setPalette(p);
        }
        grade->addWidget(l, 0, coluna);
        // Plain line edits are capped at kMaxPrefixo, matching montaConsulta's check; DateEdit
        // fields keep their own length.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !qobject_cast<DateEdit*>(w))
            edit->setMaxLength(kMaxPrefixo);
        grade->addWidget(w, 1, coluna);
        ++coluna;
        entradas_.push_back(w);
        w->installEventFilter(this);
    };
    adiciona(edConta = new QLineEdit(painel), "edConta", QStringLiteral("Conta (Balco)"), 104, false);
    adiciona(edCatec = new QLineEdit(painel), "edCatec", QStringLiteral("Categoria (Catec)"), 92, false);
    adiciona(evDtINI = new DateEdit(painel), "evDtINI", QStringLiteral("Data"), 96, true);
    adiciona(EvDtFIM = new DateEdit(painel), "EvDtFIM", QStringLiteral("até"), 96, true);
    adiciona(edFuncao = new QLineEdit(painel), "edFuncao", QStringLiteral("Função"), 48, false);
    adiciona(edSub1 = new QLineEdit(painel), "edSub1", QStringLiteral("SubFunção"), 54, true);
    adiciona(edSub2 = new QLineEdit(painel), "edSub2", QStringLiteral("até"), 54, true);
    adiciona(edFon = new QLineEdit(painel), "edFon", QStringLiteral("FonGrupo"), 58, false);
    adiciona(edVinGrupo = new QLineEdit(painel), "edVinGrupo", QStringLiteral("VinGrupo"), 58, false);
    adiciona(edVinGodigo = new QLineEdit(painel), "edVinGodigo", QStringLiteral("VinGódigo"), 62, false);

    BitBtn1 = new QPushButton(desenhos::lupa(), QStringLiteral("Pesquisa"), painel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->setFixedSize(92, 27);
    // The stretching column pushes the search button to the right edge, where it spans both grid
    // rows.
    grade->setColumnStretch(coluna, 1);
    grade->addWidget(BitBtn1, 0, coluna + 1, 2, 1, Qt::AlignVCenter | Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmConsultaContas::BitBtn1Click);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(&cdsConsulta);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    // Columns of width 0 get their title's width plus 16 pixels.
    const QFontMetrics fm(DBGrid1->horizontalHeader()->font());
    for (int i = 0; i < kNumColunas; ++i) {
        const int w = kColunas[i].largura;
        DBGrid1->setColumnWidth(
            i, w > 0 ? w : fm.horizontalAdvance(QLatin1String(kColunas[i].campo)) + 16);
    }

    auto* rodape = new QFrame(this);
    rodape->setFixedHeight(28);
    auto* rodapeLayout = new QHBoxLayout(rodape);
    rodapeLayout->setContentsMargins(4, 0, 12, 0);
    DBText1 = new QLabel(rodape);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText1->setFont(desenhos::tahoma(13, true));
    QPalette navy = DBText1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    DBText1->setPalette(navy);
    rodapeLayout->addStretch(1);
    rodapeLayout->addWidget(DBText1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusPanel_ = new QLabel(QStringLiteral(" Registros Encontrados"), StatusBar1);
    StatusBar1->addWidget(statusPanel_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(painel);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(rodape);
    layout->addWidget(StatusBar1);

    // Tab order follows the fields in the order they were added, then the search button, then the
    // grid.
    QWidget* anterior = nullptr;
    for (QWidget* w : entradas_) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
    setTabOrder(anterior, BitBtn1);
    setTabOrder(BitBtn1, DBGrid1);
    edConta->setFocus();
}

TFrmConsultaContas::~TFrmConsultaContas()
{
    // The fields still exist after this body, while the dialog is already being destroyed, so they
    // must stop sending events to it here.
    for (QWidget* w : entradas_)
        w->removeEventFilter(this);
    if (FrmConsultaContas == this)
        FrmConsultaContas = nullptr;
}

void TFrmConsultaContas::executa(QWidget* parent)
{
    // Modal and on the stack: the dialog lives only while exec runs.
    TFrmConsultaContas janela(parent);
    janela.exec();
}

FiltroConsulta TFrmConsultaContas::filtro() const
{
    FiltroConsulta f;
    f.conta = edConta->text();
    f.catec = edCatec->text();
    f.dtIni = evDtINI->date();
    f.dtFim = EvDtFIM->date();
    f.funcao = edFuncao->text();
    f.sub1 = edSub1->text();
    f.sub2 = edSub2->text();
    f.fon = edFon->text();
    f.vinGrupo = edVinGrupo->text();
    f.vinCodigo = edVinGodigo->text();
    return f;
}

QString TFrmConsultaContas::statusText() const
{
    return statusPanel_->text();
}

void TFrmConsultaContas::BitBtn1Click()
{
    // A half-typed date is neither a date nor empty: say so instead of silently dropping it.
    for (DateEdit* d : {evDtINI, EvDtFIM})
        if (d->warnIfInvalid())
            return;
    // Building the statement first means invalid input is reported before the old result is
    // touched.
    ComandoConsulta comando;
    try {
        comando = montaConsulta(filtro());
    } catch (const EntradaInvalida& e) {
        platform::MessageService::show(e.mensagem, QStringLiteral("Atenção"),
                                       platform::MsgIcon::Warning);
        // Focus goes to the widget whose object name the error names.
        for (QWidget* w : entradas_)
            if (w->objectName() == e.campo)
                w->setFocus();
        return;
    }

    try {
        WaitWindowScope aguarde;
        // The old result and the footer are cleared before the query, so a failure leaves both
        // empty; the wait window is gone before mostraErro runs.
        cdsConsulta.close();
        mostraTotal();
        cdsConsulta.open(dm->conexao(), comando);
    } catch (const std::exception& e) {
        mostraErro(e);
        return;
    }
    // Total, column width and count are updated only after a successful open.
    mostraTotal();
    ajustaColunaEmpenhado();
    statusPanel_->setText(
        QStringLiteral("  %1  Registros Encontrados...").arg(cdsConsulta.recordCount()));
    DBGrid1->setFocus();
}

void TFrmConsultaContas::mostraTotal()
{
    const auto total = cdsConsulta.total();
    DBText1->setText(total ? platform::formatCurrency(total->toDouble()) : QString());
}

// An amount cut short would read as another amount: the column grows to hold the widest.
void TFrmConsultaContas::ajustaColunaEmpenhado()
{
    const QFontMetrics fm(DBGrid1->font());
    // Starts from the designed width and only grows, 12 pixels wider than the widest extreme, so a
    // width the user widened is kept.
    int largura = kColunas[kColunaEmpenhado].largura;
    for (const fbdriver::Decimal& d : cdsConsulta.extremosEmpenhado())
        largura = std::max(largura, fm.horizontalAdvance(platform::formatCurrency(d.toDouble())) + 12);
    if (DBGrid1->columnWidth(kColunaEmpenhado) < largura)
        DBGrid1->setColumnWidth(kColunaEmpenhado, largura);
}

void TFrmConsultaContas::edSub1Exit()
{
    // Only an empty upper bound is filled, so a single SubFunção becomes the range from that value
    // to itself.
    if (edSub2->text().isEmpty())
        edSub2->setText(edSub1->text());
}

bool TFrmConsultaContas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad keys count as unmodified, so keypad Enter also moves on. With Shift, Ctrl or Alt
        // held, the keys go to the field as usual.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                focusNextPrevChild(true);
                return true;  // swallowed: no beep, and no default button either
            case Qt::Key_Up:
                focusNextPrevChild(false);
                return true;
            default:
                break;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == edSub1) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or a popup is not leaving the field, so the upper bound
        // is not filled then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            edSub1Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmConsultaContas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;  // the inquiry closes by its close box only, never by a stray Esc
    QDialog::keyPressEvent(event);
}
