// The design of the window fremesa: its controls, their texts, sizes, colours and tab order.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/fremesaacc.h"

namespace fe {
namespace {

// The same figures as the outer size in fremesaacc.cpp, where showEvent later takes the frame's
// margins off. Label2 and Label7 also take their width from kAncho: 432 - 16 = 416, which leaves 8
// pixels on each side.
constexpr int kAncho = 432;
constexpr int kAlto = 344;
// The trailing number is the same colour with red in the lowest byte: 217 + 232 * 256 + 237 *
// 65536 = 15591641.
const QColor kFondo(217, 232, 237);  // 15591641

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Returns the pointer with its own type, so a control can be created, named and assigned to its
// member in one expression.
template <class T>
T* con_nombre(T* control, const char* nombre) {
    control->setObjectName(QLatin1String(nombre));
    return control;
}

// The caption is right-aligned and ends at x + 70; with x = 8 that is 78, six pixels before the
// fields that start at 84.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* texto, int x, int y) {
    auto* l = con_nombre(new QLabel(u(texto), padre), nombre);
    l->setGeometry(x, y, 70, 21);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

// Must run before the constructor connects signals, calls FormCreate or starts Timer1, since all
// of these use the pointers set here. Every control has a parent, so Qt deletes them with the
// window.
void Tfremesa::crear_controles() {
    setObjectName(QStringLiteral("fremesa"));
    setWindowTitle(u("Envio facturas electrónicas"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kFondo);
    setPalette(paleta);
    setAutoFillBackground(true);
    // The window is still hidden, so Qt holds back the resize event until it is shown. By then
    // Panel5, which resizeEvent moves, exists.
    resize(kAncho, kAlto);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // Panel2: its own caption (centred) is written by the run; Label2 lies over it.
    Panel2 = con_nombre(new QLabel(this), "Panel2");
    Panel2->setFixedHeight(57);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setAlignment(Qt::AlignCenter);
    Label2 = con_nombre(new QLabel(u("Este programa envia las facturas electrónicas sin CUFE del "
                                     "rango de fechas indicado al webservice del proveedor "
                                     "tecnológico"),
                                   Panel2),
                        "Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(8, 6, kAncho - 16, 45);
    columna->addWidget(Panel2);

    GroupBox1 = con_nombre(new QGroupBox(u("Origen:"), this), "GroupBox1");
    GroupBox1->setFixedHeight(105);
    Label5 = etiqueta(GroupBox1, "Label5", "Servidor : ", 8, 16);
    Servidor = con_nombre(new QComboBox(GroupBox1), "Servidor");
    // Not editable, so the choices are only those FormCreate reads from the servers file or the
    // one FormActivate adds from the command line.
    Servidor->setEditable(false);
    Servidor->setGeometry(84, 16, 330, 21);
    Label8 = etiqueta(GroupBox1, "Label8", "Usuario : ", 8, 38);
    Tusua = con_nombre(new QLineEdit(GroupBox1), "Tusua");
    Tusua->setGeometry(84, 38, 140, 21);
    Label9 = etiqueta(GroupBox1, "Label9", "Clave : ", 8, 60);
    TClave = con_nombre(new QLineEdit(GroupBox1), "TClave");
    // Only the display is masked: text() still returns what was typed, which datos_ingreso needs.
    TClave->setEchoMode(QLineEdit::Password);
    TClave->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    TClave->setGeometry(84, 60, 140, 21);
    Label6 = etiqueta(GroupBox1, "Label6", "Compañía:", 8, 82);
    Cia = con_nombre(new QLineEdit(GroupBox1), "Cia");
    Cia->setGeometry(84, 82, 60, 21);
    columna->addWidget(GroupBox1);

    GroupBox2 = con_nombre(new QGroupBox(u("Parámetros "), this), "GroupBox2");
    Label4 = etiqueta(GroupBox2, "Label4", "Fechas:", 8, 18);
    EFecIni = con_nombre(new QDateEdit(GroupBox2), "EFecIni");
    EFecfin = con_nombre(new QDateEdit(GroupBox2), "EFecfin");
    for (QDateEdit* fecha : {EFecIni, EFecfin}) {
        fecha->setCalendarPopup(true);
        fecha->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        // A starting value until mostrar_fechas sets the range. The constructor connects
        // dateChanged later, so this does not count as the user touching the dates.
        fecha->setDate(QDate::currentDate());
    }
    EFecIni->setGeometry(84, 18, 110, 21);
    EFecfin->setGeometry(200, 18, 110, 21);
    Label12 = etiqueta(GroupBox2, "Label12", "Agencia:", 8, 44);
    CboAgencia = con_nombre(new QComboBox(GroupBox2), "CboAgencia");
    CboAgencia->setEditable(false);
    CboAgencia->setMaxVisibleItems(4);
    CboAgencia->setGeometry(84, 44, 226, 21);
    Label7 = con_nombre(new QLabel(GroupBox2), "Label7");
    Label7->setFont(QFont(QStringLiteral("Arial Narrow"), 8));
    Label7->setGeometry(8, 72, kAncho - 16, 40);
    Label7->setWordWrap(true);
    // The only stretching row: the others are fixed at 57, 105 and 52, so at a height of 344 this
    // box gets 130, enough for Label7, which ends at 112.
    columna->addWidget(GroupBox2, 1);

    Panel1 = con_nombre(new QWidget(this), "Panel1");
    Panel1->setFixedHeight(52);
    SpeedButton3 = con_nombre(new QToolButton(Panel1), "SpeedButton3");
    SpeedButton3->setText(u("F2: Imprimir"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton3->setGeometry(110, 4, 100, 44);
    // Disabled until preparar_envio enables it; bloquear_envio disables it again.
    SpeedButton3->setEnabled(false);
    SpeedButton2 = con_nombre(new QToolButton(Panel1), "SpeedButton2");
    SpeedButton2->setText(u("Esc: Cancelar"));
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton2->setGeometry(222, 4, 100, 44);
    // Because a click leaves the focus where it was, pressing a button while in Cia does not raise
    // the FocusOut that signs in.
    for (QToolButton* boton : {SpeedButton3, SpeedButton2}) {
        boton->setAutoRaise(true);           // flat
        boton->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
    }
    columna->addWidget(Panel1);

    // Panel5 floats over the others, hidden until there is progress to show.
    Panel5 = con_nombre(new QLabel(u("Generando informe. espere un momento..."), this), "Panel5");
    // Outside the layout, so it needs its own size; resizeEvent centres it, at x = (432 - 337) / 2
    // = 47 for a width of 432.
    Panel5->setFixedSize(337, 41);
    Panel5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel5->setLineWidth(2);
    Panel5->setAlignment(Qt::AlignCenter);
    // A label is transparent by default; without this the controls underneath would show through
    // the text.
    Panel5->setAutoFillBackground(true);
    QPalette paleta5 = Panel5->palette();
    paleta5.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Panel5->setPalette(paleta5);
    QFont letra5 = font();
    letra5.setPointSize(10);
    Panel5->setFont(letra5);
    Panel5->hide();

    // Enter follows this chain as well as Tab, because Enteratab calls focusNextChild. Moving on
    // from Cia is also what triggers the sign-in.
    QWidget::setTabOrder(Servidor, Tusua);
    QWidget::setTabOrder(Tusua, TClave);
    QWidget::setTabOrder(TClave, Cia);
    QWidget::setTabOrder(Cia, EFecIni);
    QWidget::setTabOrder(EFecIni, EFecfin);
    QWidget::setTabOrder(EFecfin, CboAgencia);

    Timer1 = con_nombre(new QTimer(this), "Timer1");
    // In milliseconds, so one tick a minute, repeating until stopped. The timer is only configured
    // here; the constructor starts it once FormCreate has run.
    Timer1->setInterval(60000);
}

}  // namespace fe
