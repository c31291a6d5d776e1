#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <optional>
#include <vector>

#include "fbdriver/db_api.h"

class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;

// The filter inputs of the account inquiry, as typed (texts are not trimmed: a lone blank is
// a value). A date that is not set is an invalid QDate.
struct FiltroConsulta {
    QString conta;
    QString catec;
    QDate dtIni;
    QDate dtFim;
    QString funcao;
    QString sub1;
    QString sub2;
    QString fon;
    QString vinGrupo;
    QString vinCodigo;
};

// The statement of a search with its values bound in order of the placeholders.
struct ComandoConsulta {
    QString sql;
    std::vector<fbdriver::Value> params;
};

// The longest prefix an account, category or linkage input takes.
inline constexpr int kMaxPrefixo = 255;

// An input that cannot become the value its clause needs; `campo` names its control.
struct EntradaInvalida {
    QString campo;
    QString mensagem;
};

// Builds the search statement. Typed values never enter the SQL text: prefixes go to
// STARTING WITH, dates and codes are bound. Throws EntradaInvalida for a function or
// sub-function that is not a whole number, or a prefix longer than kMaxPrefixo.
ComandoConsulta montaConsulta(const FiltroConsulta& filtro);

// The rows of the last search (the grid's model) and their total.
class ConsultaResultado : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void open(fbdriver::Connection& connection, const ComandoConsulta& comando);
    void close();
    bool isActive() const { return active_; }
    int recordCount() const { return int(result_.rows.size()); }

    // SUM(EMPENHADO) to the cent; empty when there are no rows.
    std::optional<fbdriver::Decimal> total() const;
    // The amounts of EMPENHADO whose texts are the widest: the greatest and the least.
    std::vector<fbdriver::Decimal> extremosEmpenhado() const;
    // A cell as stored (Null is std::monostate).
    const fbdriver::Value& valor(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int coluna(const QString& field) const;
    fbdriver::ResultSet result_;
    bool active_ = false;
};

// Account inquiry: the journal's committed amounts per account, filtered by ten inputs.
class TFrmConsultaContas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsultaContas(QWidget* parent = nullptr);
    ~TFrmConsultaContas() override;

    // Creates the window, shows it modally and destroys it when it closes.
    static void executa(QWidget* parent = nullptr);

    FiltroConsulta filtro() const;

    QLineEdit* edConta;
    QLineEdit* edCatec;
    DateEdit* evDtINI;
    DateEdit* EvDtFIM;
    QLineEdit* edFuncao;
    QLineEdit* edSub1;
    QLineEdit* edSub2;
    QLineEdit* edFon;
    QLineEdit* edVinGrupo;
    QLineEdit* edVinGodigo;
    QPushButton* BitBtn1;
    QTableView* DBGrid1;
    QLabel* DBText1;
    QStatusBar* StatusBar1;
    ConsultaResultado cdsConsulta;

    QString statusText() const;

public slots:
    void BitBtn1Click();
    void edSub1Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mostraTotal();
    void ajustaColunaEmpenhado();
    std::vector<QWidget*> entradas_;
    QLabel* statusPanel_;
};

// The window while it is open.
extern TFrmConsultaContas* FrmConsultaContas;
