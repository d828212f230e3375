// The design of the send window (object name "fremesa"): its controls, their texts, sizes, colours
// and tab order.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ventana_envio.h"

namespace fe {
namespace {

// The inner size until the first show; showEvent then takes the frame off the same outer figures.
constexpr int kAncho = 432;
constexpr int kAlto = 344;
// The number beside it is this colour with blue in the high byte: 237 * 65536 + 232 * 256 + 217 =
// 15591641.
const QColor kFondo(217, 232, 237);  // 15591641

// For the literals of this file, which are UTF-8. Texts from the rest of the program are WIN1252
// and need qt() instead; mixing the two garbles the accents.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Hands the pointer back with its own type, so a control is created, named and stored in one
// expression.
template <class T>
T* con_nombre(T* control, const char* nombre) {
    control->setObjectName(QLatin1String(nombre));
    return control;
}

// The box ends at x + 70: with x = 8 that is 78, six pixels short of the fields at 84.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* texto, int x, int y) {
    auto* l = con_nombre(new QLabel(u(texto), padre), nombre);
    l->setGeometry(x, y, 70, 21);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

// Must run first in the constructor: the connections and crear() use these pointers, null until
// now. Each control has a Qt parent that deletes it, so the members own nothing.
void VentanaEnvio::crear_controles() {
    setObjectName(QStringLiteral("fremesa"));
    setWindowTitle(u("Envio facturas electrónicas"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kFondo);
    setPalette(paleta);
    setAutoFillBackground(true);
    // The window is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
    // needs progreso_, which does not exist yet at this point.
    resize(kAncho, kAlto);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // panel_titulo_: its own caption (centred) is written by the run; descripcion_ lies over it.
    panel_titulo_ = con_nombre(new QLabel(this), "Panel2");
    panel_titulo_->setFixedHeight(57);
    panel_titulo_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_titulo_->setAlignment(Qt::AlignCenter);
    descripcion_ =
        con_nombre(new QLabel(u("Este programa envia las facturas electrónicas sin CUFE del "
                                "rango de fechas indicado al webservice del proveedor "
                                "tecnológico"),
                              panel_titulo_),
                   "Label2");
    descripcion_->setWordWrap(true);
    // Placed by hand, outside any layout: 6 + 45 + 6 fills the panel's height of 57, and 8 pixels
    // stay free on each side.
    descripcion_->setGeometry(8, 6, kAncho - 16, 45);
    columna->addWidget(panel_titulo_);

    grupo_origen_ = con_nombre(new QGroupBox(u("Origen:"), this), "GroupBox1");
    // Rows are 22 pixels apart from y = 16; the fourth starts at 82 and ends at 103, just inside.
    grupo_origen_->setFixedHeight(105);
    etiqueta_servidor_ = etiqueta(grupo_origen_, "Label5", "Servidor : ", 8, 16);
    servidor_ = con_nombre(new QComboBox(grupo_origen_), "Servidor");
    servidor_->setEditable(false);
    servidor_->setGeometry(84, 16, 330, 21);
    etiqueta_usuario_ = etiqueta(grupo_origen_, "Label8", "Usuario : ", 8, 38);
    usuario_ = con_nombre(new QLineEdit(grupo_origen_), "Tusua");
    usuario_->setGeometry(84, 38, 140, 21);
    etiqueta_clave_ = etiqueta(grupo_origen_, "Label9", "Clave : ", 8, 60);
    clave_ = con_nombre(new QLineEdit(grupo_origen_), "TClave");
    clave_->setEchoMode(QLineEdit::Password);
    clave_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    clave_->setGeometry(84, 60, 140, 21);
    etiqueta_compania_ = etiqueta(grupo_origen_, "Label6", "Compañía:", 8, 82);
    compania_ = con_nombre(new QLineEdit(grupo_origen_), "Cia");
    compania_->setGeometry(84, 82, 60, 21);
    columna->addWidget(grupo_origen_);

    grupo_parametros_ = con_nombre(new QGroupBox(u("Parámetros "), this), "GroupBox2");
    etiqueta_fechas_ = etiqueta(grupo_parametros_, "Label4", "Fechas:", 8, 18);
    fecha_inicial_ = con_nombre(new QDateEdit(grupo_parametros_), "EFecIni");
    fecha_final_ = con_nombre(new QDateEdit(grupo_parametros_), "EFecfin");
    // The constructor connects dateChanged after this, so these first dates do not count as
    // touched by the user.
    for (QDateEdit* fecha : {fecha_inicial_, fecha_final_}) {
        fecha->setCalendarPopup(true);
        fecha->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        fecha->setDate(QDate::currentDate());
    }
    fecha_inicial_->setGeometry(84, 18, 110, 21);
    fecha_final_->setGeometry(200, 18, 110, 21);
    etiqueta_agencia_ = etiqueta(grupo_parametros_, "Label12", "Agencia:", 8, 44);
    agencias_ = con_nombre(new QComboBox(grupo_parametros_), "CboAgencia");
    agencias_->setEditable(false);
    agencias_->setMaxVisibleItems(4);
    agencias_->setGeometry(84, 44, 226, 21);
    estado_ = con_nombre(new QLabel(grupo_parametros_), "Label7");
    estado_->setFont(QFont(QStringLiteral("Arial Narrow"), 8));
    estado_->setGeometry(8, 72, kAncho - 16, 40);
    estado_->setWordWrap(true);
    // The only row that stretches. The others take 57 + 105 + 52 = 214, which leaves it 130 of a
    // height of 344.
    columna->addWidget(grupo_parametros_, 1);

    panel_botones_ = con_nombre(new QWidget(this), "Panel1");
    panel_botones_->setFixedHeight(52);
    boton_enviar_ = con_nombre(new QToolButton(panel_botones_), "SpeedButton3");
    boton_enviar_->setText(u("F2: Imprimir"));
    boton_enviar_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    boton_enviar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton_enviar_->setGeometry(110, 4, 100, 44);
    // Stays off until preparar_envio() enables it.
    boton_enviar_->setEnabled(false);
    boton_cancelar_ = con_nombre(new QToolButton(panel_botones_), "SpeedButton2");
    boton_cancelar_->setText(u("Esc: Cancelar"));
    boton_cancelar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    boton_cancelar_->setGeometry(222, 4, 100, 44);
    // Since a click leaves the focus where it was, pressing a button from compania_ does not set
    // off the sign-in tied to losing focus.
    for (QToolButton* boton : {boton_enviar_, boton_cancelar_}) {
        boton->setAutoRaise(true);           // flat
        boton->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
    }
    columna->addWidget(panel_botones_);

    // progreso_ floats over the others, hidden until there is progress to show.
    progreso_ =
        con_nombre(new QLabel(u("Generando informe. espere un momento..."), this), "Panel5");
    // Not in the layout: resizeEvent centres it, at x = (432 - 337) / 2 = 47 for the full width.
    progreso_->setFixedSize(337, 41);
    progreso_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    progreso_->setLineWidth(2);
    progreso_->setAlignment(Qt::AlignCenter);
    // Without its own background, the controls underneath would show through the text.
    progreso_->setAutoFillBackground(true);
    QPalette paleta5 = progreso_->palette();
    paleta5.setColor(QPalette::WindowText, QColor(0, 0, 128));
    progreso_->setPalette(paleta5);
    QFont letra5 = font();
    letra5.setPointSize(10);
    progreso_->setFont(letra5);
    // An explicit hide is needed, or it would appear together with the window.
    progreso_->hide();

    // Each call puts the second control right after the first, so the pairs must stay chained in
    // this order. Enter follows it too, through enter_como_tab().
    QWidget::setTabOrder(servidor_, usuario_);
    QWidget::setTabOrder(usuario_, clave_);
    QWidget::setTabOrder(clave_, compania_);
    QWidget::setTabOrder(compania_, fecha_inicial_);
    QWidget::setTabOrder(fecha_inicial_, fecha_final_);
    QWidget::setTabOrder(fecha_final_, agencias_);

    repeticion_ = con_nombre(new QTimer(this), "repeticion");
    // One minute, in milliseconds. The constructor starts it once the window is set up, and each
    // tick goes to al_repetir().
    repeticion_->setInterval(60000);
}

}  // namespace fe
