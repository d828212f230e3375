#pragma once

#include <QWidget>
#include <string>

#include "app/cuadros.h"
#include "app/ingreso.h"
#include "app/linea_comandos.h"
#include "app/notificador_servicio.h"
#include "app/ritmo_pintura.h"
#include "run/envio.h"
#include "run/rango_fechas.h"
#include "run/tras_envio.h"
#include "services/datos_sesion.h"
#include "services/servicios.h"
#include "services/ui.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace fe {

// The send window (object name "fremesa"): the sign-in fields, the date range, the two buttons, the
// progress panel and the repetition timer. It shows what the services ask (Ui) and forwards the
// user's actions to the sign-in (Ingreso) and the send run (Envio); it holds no business logic.
//
// One thing at a time: a run or a sign-in is never started inside another one (both let the
// message loop run), and a close request that comes meanwhile is carried out when it ends.
class VentanaEnvio : public QWidget, public Ui, public VistaIngreso, public Temporizador {
    Q_OBJECT

public:
    VentanaEnvio(Servicios& servicios, Cuadros& cuadros, Argumentos argumentos);
    ~VentanaEnvio() override;

    // The send run, created after the window because it shows its effects here.
    void usar_envio(Envio* envio) { envio_ = envio; }
    // The service manager (READY after the first sign-in, WATCHDOG at each tick) and what
    // follows each run.
    void usar_servicio(NotificadorServicio* notificador, TrasEnvio* tras_envio) {
        notificador_ = notificador;
        tras_envio_ = tras_envio;
    }

    DatosSesion& sesion() { return sesion_; }
    // True once an error has escaped a sign-in or a run (the exit status of --once).
    bool hubo_error() const { return hubo_error_; }
    // True once a run has started.
    bool hubo_envio() const { return hubo_envio_; }

    // Ui
    void message_box(const std::string& texto) override;
    void error_box(const std::string& texto) override;
    void beep() override;
    void set_status(const std::string& texto) override;
    void show_progress(const std::string& texto) override;
    void hide_progress() override;
    void set_top_caption(const std::string& texto) override;
    void repaint() override;
    void process_messages() override;
    std::optional<std::string> open_pdf_dialog() override;

    // VistaIngreso
    void poner_fechas(const Fecha& hoy) override;
    void preparar_envio() override;
    void bloquear_envio() override;
    void poner_agencias(const std::vector<std::string>& nombres) override;

    // Temporizador (the repeat timer)
    void encender() override;
    void apagar() override;

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void crear_controles();
    void crear();
    void al_activar();
    void al_pulsar(const QKeyEvent& tecla);
    bool enter_como_tab(QObject* control, const QKeyEvent& tecla);
    bool saltar_fecha(QWidget* control, const QKeyEvent& tecla);
    void al_salir_de_compania();
    void al_elegir_agencia();
    void enviar();
    void cancelar();
    void al_repetir();

    bool desatendido() const { return !argumentos_.parametro(5).empty(); }
    DatosIngreso datos_ingreso() const;
    // A sign-in that connected: the service is ready.
    void ingreso_hecho();
    // The range of a run that starts now: unattended, the last DiasPendientes days up to today;
    // in the window, what fechas_ says.
    RangoFechas rango_envio(const Fecha& hoy) const;
    // Both pickers set by the program, which is not the user touching them.
    void mostrar_fechas(const RangoFechas& rango);
    // Runs a sign-in or a run: errors that escape it go to the standard error box.
    template <class Accion>
    bool ejecutar(Accion&& accion);

    Servicios& servicios_;
    Cuadros& cuadros_;
    Argumentos argumentos_;
    DatosSesion sesion_;
    Ingreso ingreso_;
    Envio* envio_ = nullptr;
    NotificadorServicio* notificador_ = nullptr;
    TrasEnvio* tras_envio_ = nullptr;
    FechasVentana fechas_;
    bool poniendo_fechas_ = false;

    bool ocupado_ = false;
    bool cierre_pendiente_ = false;
    bool activado_ = false;
    bool mostrado_ = false;
    bool hubo_error_ = false;
    bool hubo_envio_ = false;
    // Started unattended, the connection was lost (or never made): the next tick signs in again.
    bool reingresar_ = false;

    QLabel* panel_titulo_ = nullptr;
    QLabel* descripcion_ = nullptr;
    QGroupBox* grupo_origen_ = nullptr;
    QLabel* etiqueta_servidor_ = nullptr;
    QComboBox* servidor_ = nullptr;
    QLabel* etiqueta_usuario_ = nullptr;
    QLineEdit* usuario_ = nullptr;
    QLabel* etiqueta_clave_ = nullptr;
    QLineEdit* clave_ = nullptr;
    QLabel* etiqueta_compania_ = nullptr;
    QLineEdit* compania_ = nullptr;
    QGroupBox* grupo_parametros_ = nullptr;
    QLabel* etiqueta_fechas_ = nullptr;
    QDateEdit* fecha_inicial_ = nullptr;
    QDateEdit* fecha_final_ = nullptr;
    QLabel* etiqueta_agencia_ = nullptr;
    QComboBox* agencias_ = nullptr;
    QLabel* estado_ = nullptr;
    QWidget* panel_botones_ = nullptr;
    QToolButton* boton_enviar_ = nullptr;
    QToolButton* boton_cancelar_ = nullptr;
    QLabel* progreso_ = nullptr;
    QTimer* repeticion_ = nullptr;
    RitmoPintura pintura_{*this};
};

}  // namespace fe
