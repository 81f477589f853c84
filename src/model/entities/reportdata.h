#pragma once

#include "model/lot/linderoinfo.h"

#include <QMap>
#include <QString>

namespace Corva {

// Cadastral and report attributes of a lot. Member names are the project file's keys.
struct ReportData
{
    QString codigo_plano;
    QString propietario;
    QString uso;
    QString servicio_equipamiento;
    QString manzana;
    QString calle;
    QString nombre;
    double area = 0.0;      // square metres, as recorded for the report
    double perimetro = 0.0; // rounded as the report shows it
    QMap<QString, LinderoInfo> linderos;
    QString tipo_predio;
    QString ubicacion;
    QString departamento;
    QString provincia;
    QString distrito;
    QString sector;
    QString lote;
    QString sublote;
    QString lote_matriz;
    QString lote_matriz_ref;
    QString uc;
    QString uc_ref;
    // 0 "(Sin estado)", 1 "Disponible", 2 "Separado (reservado con adelanto)", 3 "Vendido"
    int estado_comercial = 0;

    friend bool operator==(const ReportData&, const ReportData&) = default;
};

} // namespace Corva
