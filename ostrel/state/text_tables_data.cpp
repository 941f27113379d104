// The texts of the interface, of the alarm bits and of the measured quantities
// in the four languages (English, Italian, French, Spanish), as Windows-1252
// bytes. Texts are kept exactly as the converter windows and reports show them,
// blanks and spellings included; the loaders in text_tables.cpp copy them into
// the program-wide tables.
#include "ostrel/state/text_tables_data.h"

namespace ostrel::text_data {

// Each row gives its index in g_strLabels and then the four texts in language order 0 to 3. The
// indexes are used unchecked, so each must be below 151. Row 81 is left out because it receives
// the help text. Adjacent literals such as "D\xE9" "branchent" split a hex escape from a following
// letter that is itself a hex digit. Without the split, that letter would be read as part of the
// escape.
const TextRow kLabelRows[] = {
    {1,
     {"Connection status", "Stato connessione", "Mode de connexion", "Estado de la conexi\xF2n"}},
    {2, {"Port", "Porta", "Port", "Puerta"}},
    {3,
     {"Transmission speed", "Velocit\xE0 di trasmissione", "Vitesse de transmission",
      "Velocidad de transmisi\xF2n"}},
    {4, {"Model", "Modello", "Mod\xE8le", "Tipo"}},
    {5, {"Software Version", "Versione software", "Software Version", "Versi\xF2n software"}},
    {11,
     {"Download Data Logger", "Scarica Data Logger", "T\xE9l. Data Logger", "Trans.  Data Logger"}},
    {12,
     {"View Data_Logger.TXT", "Mostra Data_Logger.TXT", "Vue Data_Logger.TXT",
      "Visi\xF3n Data_Logger.TXT"}},
    {14, {"Exit", "Esci", "Sortie", "Salida"}},
    {15,
     {"Download Event", "Scarica Eventi", "T\xE9l. \xE9v\xE9nements", "Trans. acontecimientos"}},
    {16, {"Download MinMax", "Scarica MinMax", "T\xE9l. MinMax", "Trans. MinMax"}},
    {17,
     {"View Event_Logger.TXT", "Mostra Event_Logger.TXT", "Vue Event_Logger.TXT",
      "Visi\xF3n Event_Logger.TXT"}},
    {18,
     {"View MinMax_Logger.TXT", "Mostra MinMax_Logger.TXT", "Vue MinMax_Logger.TXT",
      "Visi\xF3n MinMax_Logger.TXT"}},
    {20, {"DOWNLOAD TIME: ", "DATA SCARICO: ", "TELECHARGENT LE TEMP: ", "FECHA DE DESCARGO: "}},
    {21, {"Record ", "Registrazione ", "Enregistrement ", "Registro "}},
    {25,
     {"**** DATA LOGGER DOWNLOADED ****", "**** DATA LOGGER SCARICATO ****",
      "**** DATA LOGGER TELECHARGE ****", "**** DATA LOGGER DESCARGADO ****"}},
    {26,
     {"**** DATA LOGGER EVENT DOWNLOADED ****", "**** DATA LOGGER EVENTI SCARICATO ****",
      "**** DATA LOGGER EVENT TELECHARGE ****", "**** DATA LOGGER EVENT DESCARGADO ****"}},
    {27,
     {"**** DATA LOGGER MIN MAX DOWNLOADED ****", "**** DATA LOGGER MIN MAX SCARICATO ****",
      "**** DATA LOGGER MIN MAX TELECHARGE ****", "**** DATA LOGGER MIN MAX DESCARGADO ****"}},
    {30, {"Wait...", "Attendere...", "L'attente...", "Espere..."}},
    {31, {"Connected", "Connesso", "Se relient", "Conectado"}},
    {32,
     {"Trying connection...", "Cerca connessione...",
      "D\xE9"
      "branchent",
      "Desconectado"}},
    {60,
     {"DESCRIPTION OF THE INTERFACE:", "DESCRIZIONE DELL'INTERFACCIA:",
      "DESCRIPTION DE L'INTERFACE:", "DESCRIPCI\xD3n DEL INTERFAZ:"}},
    {100,
     {"             DATA LOGGER MODULE", "             DATA LOGGER ESTERNO",
      "             DATA LOGGER MODULE", "             DATA LOGGER MODULE"}},
    {101,
     {"TOTAL RECORDS         ", "RECORDS TOTALI            ", "TOTAL RECORDS         ",
      "TOTAL RECORDS         "}},
    {102,
     {"CHANNEL               ", "NUMERO CANALE             ", "CHANNEL               ",
      "CHANNEL               "}},
    {103,
     {"CONVERTER NAME        ", "NOME CONVERTITORE         ", "CONVERTER NAME        ",
      "CONVERTER NAME        "}},
    {104,
     {"DATA LOGGER NAME      ", "MODELLO DATA LOGGER       ", "DATA LOGGER NAME      ",
      "DATA LOGGER NAME      "}},
    {105,
     {"ADDRESS               ", "INDIRIZZO RETE            ", "ADDRESS               ",
      "ADDRESS               "}},
    {106,
     {"COMUNICATION CHANNEL ", "CANALE DI COMUNICAZIONE  ", "COMUNICATION CHANNEL ",
      "COMUNICATION CHANNEL "}},
    {110,
     {"View Data Log Ext", "Mostra Data Log Ext", "Vue Data Log Ext",
      "Visi\xF3n del Data Logger Externo"}},
    {111,
     {"View Converter", "Mostra Convertitore", "Vue de Convertisseur",
      "Visi\xF3n del Convertidor"}},
    {112, {"Cancel", "Annulla", "Cancel", "Cancelaci\xF3n"}},
    {120,
     {"Download Data Logger Ram", "Scarica Data Logger Ram", "T\xE9l. Data Logger Ram",
      "Trans. Data Logger Ram"}},
    {121, {"View File ", "Mostra File ", "Vue File ", "Visi\xF3n File "}},
    {122,
     {"Download Data Logger Eeprom", "Scarica Data Logger Eeprom", "T\xE9l. Data Logger Eeprom",
      "Trans. Data Logger Eeprom"}},
    {124,
     {"**** DATA LOGGER Ram DOWNLOADED ****", "**** DATA LOGGER Ram SCARICATO ****",
      "**** DATA LOGGER Ram TELECHARGE ****", "**** DATA LOGGER Ram DESCARGADO ****"}},
    {125,
     {"**** DATA LOGGER Eeprom DOWNLOADED ****", "**** DATA LOGGER Eeprom SCARICATO ****",
      "**** DATA LOGGER Eeprom TELECHARGE ****", "**** DATA LOGGER Eeprom DESCARGADO ****"}},
    {126,
     {"Data Logger Ram empty", "Data Logger Ram vuoto", "Data Logger Ram vide",
      "Data Logger Ram vacio"}},
    {130,
     {"**** DATA LOGGER Modulo Ext DOWNLOADED ****", "**** DATA LOGGER Modulo Ext SCARICATO ****",
      "**** DATA LOGGER Modulo Ext TELECHARGE ****",
      "**** DATA LOGGER Modulo Ext DESCARGADO ****"}},
};
// The span takes its length from the array, so adding a row needs no other change.
const std::span<const TextRow> kLabels(kLabelRows);

// The help text, appended chunk by chunk without separators.
const char* const kHelpEnglish[] = {
    "Ostrel Interface is a program that show the content of the display of hte Converter QX sereis "
    ". ",
    "When it comes opened Ostrel Interface, it begins the search for the connection with the ",
    " converter. The tried ones to you they come made on COM1 and COM2 of your computer, ",
    " trying the four possible speeds of transmission of the meter. When it comes found the "
    "connection, ",
    " the state of the connection can be seen on the status bar of the interface. The interface "
    "has six ",
    " push-buttons arrow under to the screen: the first three have the same function of the "
    "push-buttons ",
    " of the display real; the others three push-buttons are the inverse function for one easy "
    "surf of the menu. ",
    "On the right of the interface there are two push-buttons: the push-button Exit and the "
    "push-button that ",
    " show the Help window. Depending of the Model of the Flow Meter, the interface can have "
    "other ",
    " two push-buttons for special functions: the push-button Download ",
    " Data Logger and the push-button View Data Logger.txt. ",
    "The push-button Download Data Logger is visible, but it becomes active ",
    " when the converter has record data in the internal Data Logger menu. ",
    "When it succeeds this event, it is possible to download the data into the ",
    " file Data logger.txt (that is created by Ostrel_Interface into your computer). ",
    "The other button Data Logger.txt opens the file Data_logger.txt . ",
    "If Data logger Module is installed in the converter, Ostrel Interface has another button ",
    " in the right, for change the communication  with the converter or the Data Logger Module. ",
    "Depending of the Model of the Flow Meter, the interface can have other push-buttons ",
    "for the download of the Events and the value of the Min and Max.",
};
// Unlike the English chunks, most of these start with a blank, because the joined help text gets
// no separator between chunks.
const char* const kHelpItalian[] = {
    "Ostrel Interface \xE8 un programma che mostra il contenuto del display dei Convertitori delle "
    "serie QX. ",
    " Quando viene aperto Ostrel Interface, inizia la ricerca per la connessione",
    " con il convertitore. I tentativi vengono fatti su COM1 e COM2 del vostro computer,",
    " provando le quattro possibili velocit\xE0 di trasmissione impostabili sul misuratore.",
    " Quando viene trovato il collegamento, si pu\xF2 vedere lo stato della connessione sulla",
    " status bar dell'interfaccia. L'interfaccia ha sei pulsanti freccia sotto allo schermo: i "
    "primi",
    " tre hanno la stessa funzione dei pulsanti del display reale; gli altri tre pulsanti sono la",
    " funzione inversa per una facile navigazione dei menu. Sulla destra dell'interfaccia ci",
    " sono due pulsanti: il pulsante Exit e il pulsante che mostra la finestra Help. ",
    " In base al modello del misuratore di portata, l'interfaccia pu\xF2 avere altri due pulsanti: "
    "il",
    " pulsante Scarica Data Logger e il pulsante Mostra Data Logger.txt. Il pulsante Scarica",
    " Data Logger \xE8 visibile, ma diventa attivo quando il convertitore ha registrato i dati nel",
    " menu Data Logger interno. Quando succede questo evento, il pulsante diventa",
    " attivo per scaricare i dati nel file Data_Logger.txt creato da Ostrel Interface sul vostro",
    " computer. Il pulsante Mostra Data Logger.txt apre il file Data_Logger.txt ",
    " per vederne immediatamente il suo contenuto. ",
    "Se il Modulo Data Logger \xE8 incluso nel convertitore, Ostrel Interface mostra un altro ",
    " pulsante per il passaggio della comunicazione tra il convertitore e il Modulo Data Logger. ",
    "In base al modello del convertitore, l'interfaccia pu\xF2 avere altri due pulsanti ",
    "per lo scarico degli Eventi e dei valori Min e Max.",
};
// Several escapes are again followed by closing and reopening the literal ("\xE9" "cran",
// "donn\xE9" "es"). This keeps the next letter from being taken into the escape.
const char* const kHelpFrench[] = {
    "Interface Ostrel est un programme qui montrent la teneur les affichage des m\xE8tres series "
    "QX. ",
    "Quand elle vient l'interface Ostrel ouverte, elle commence la recherche de la connexion avec "
    "le convertisseur. ",
    "Les \xE9prouv\xE9s \xE0 vous ils viennent fait sur COM1 et COM2 de votre computer, essayant "
    "les quatre vitesses possibles ",
    " de la transmission sur le m\xE8tre. Quand il vient a trouv\xE9 la connexion, l'\xE9tat de la "
    "connexion peut \xEAtre vu sur ",
    " la barre de mode de l'interface. L'interface a la fl\xE8"
    "che de six \xE0 bouton-poussoir dessous \xE0 l'\xE9"
    "cran: ",
    " les trois premiers ont la m\xEAme fonction des \xE0 bouton-poussoir de l'affichage vrai; ",
    " les autres trois \xE0 bouton-poussoir sont la fonction inverse pour une vague d\xE9"
    "ferlante facile du menu. Du c\xF4t\xE9 ",
    " droit de l'interface il y a deux \xE0 bouton-poussoir: la sortie \xE0 bouton-poussoir ",
    " et le bouton qui montrent la fen\xEAtre d'aide. D\xE9pendre du mod\xE8le de l'appareil, "
    "l'interface peut avoir autrement deux ",
    " bouton-poussoir pour des fonctions sp\xE9"
    "ciales: l'enregistreur automatique de ",
    " donn\xE9"
    "es \xE0 bouton-poussoir de t\xE9l\xE9"
    "chargement et les donn\xE9"
    "es \xE0 bouton-poussoir Logger.txt de vue. ",
    "L 'enregistreur automatique de donn\xE9"
    "es \xE0 bouton-poussoir de t\xE9l\xE9"
    "chargement est visible, mais il devient actif quand ",
    " le convertisseur a des donn\xE9"
    "es record dans le menu interne d'enregistreur automatique de donn\xE9"
    "es. Quand il r\xE9ussit cet \xE9v\xE9nement, il est possible de ",
    " t\xE9l\xE9"
    "charger les donn\xE9"
    "es dans les donn\xE9"
    "es logger.txt (qui de fichier est \xE0 dire cr\xE9"
    "ent par Ostrel_Interface dans votre computer). Les autres donn\xE9"
    "es ",
    " Logger.txt de bouton ouvrent le fichier Data_logger.txt .",
    "Si le module Data Logger est install\xE9 dans le Convertisseur, l 'interface Ostrel",
    " a un autre bouton dans la gauche, pour le changement la transmission avec",
    " le convertisseur ou le module Data Logger. ",
    "Bas\xE9 sur le mod\xE8le du convertisseur, l'interface peut avoir d'autres ",
    "deux boutons pour le drainage des \xE9v\xE9nements et des valeurs minimum et maximum.",
};
// Same layout as the other help arrays. The chunk count need not match between languages, because
// each span keeps its own length.
const char* const kHelpSpanish[] = {
    "Ostrel Interface es un programa que muestra el contenido de las visualizacione del contador "
    "series QX. ",
    "Cuando viene el interfaz abierto Ostrel, comienza la b\xFAsqueda para la conexi\xF3n con el "
    "convertidor. ",
    "Los probados a usted vienen hecho en COM1 y COM2 de su ordenador, intentando las cuatro "
    "velocidades posibles de ",
    " la transmisi\xF3n en el contador. Cuando viene encontr\xF3 la conexi\xF3n, el estado de la "
    "conexi\xF3n puede ser visto en la barra de estatus del interfaz. ",
    "El interfaz tiene flecha seis de bot\xF3n debajo a la pantalla: los primeros tres tienen la "
    "misma ",
    " funci\xF3n de los de bot\xF3n de la visualizaci\xF3n verdadera; las otras tres de bot\xF3n "
    "son la funci\xF3n inversa para una resaca f\xE1"
    "cil del men\xFA. ",
    "En la derecha del interfaz hay dos de bot\xF3n: la salida de bot\xF3n y el pulsador que "
    "muestra ",
    " la ventana de ayuda. Dependiendo del modelo, el interfaz puede tener otro dos ",
    " bot\xF3n para las funciones especiales: el maderero de datos de bot\xF3n de la ",
    " transferencia directa y los datos de bot\xF3n Logger.txt de la visi\xF3n. ",
    " El maderero de datos de bot\xF3n de la transferencia directa es visible, pero llega ",
    " a ser activo cuando el convertidor tiene datos de registro en el men\xFA interno ",
    " del maderero de datos. Cuando tiene \xE9xito este acontecimiento, es posible ",
    " descargar los datos en los datos logger.txt (que del fichero es crea por ",
    "Ostrel Interface en su ordenador). Los otros datos Logger.txt del bot\xF3n abren ",
    " el fichero Data_logger.txt . ",
    "Si el m\xF3"
    "dulo Data Logger est\xE1 instalado en el convertidor,",
    " el interfaz Ostrel tiene otro bot\xF3n en la izquierda, para el cambio",
    "  la comunicaci\xF3n con el convertidor o el m\xF3"
    "dulo Data Logger. ",
    "De acuerdo con el modelo del convertidor, el interfaz puede tener ",
    "otros dos pulsadores para el drenaje de los acontecimientos y de los valores m\xEDnimos y "
    "m\xE1ximos.",
};
// Indexed by language; the order must match the order of the texts inside each TextRow.
// s_LoadLanguage indexes this only after checking the language is 0 to 3.
const std::span<const char* const> kHelpChunks[4] = {kHelpEnglish, kHelpItalian, kHelpFrench,
                                                     kHelpSpanish};

// Alarm texts, in the parts that the model groups share.
// Rows of every group: flow, measure, input and start-up.
const TextRow kAlarmFlowRows[] = {
    {1, {"ALARM MAX FLOW", "ALLARME MAX PORTATA", "ALARME DEBIT HAUTE", "ALARMA DE MAXIMO CAUDAL"}},
    {2, {"ALARM MIN FLOW", "ALLARME MIN PORTATA", "ALARME DEBIT BASSE", "ALARMA DE MINIMO CAUDAL"}},
    {3,
     {"ALARM MEASURE > FULL SCALE", "ALLARME OVERFLOW MISURE", "MESURE>P.E.", "MEDICION>FDO ESC"}},
    {4,
     {"ALARM PULSE/FREQUENCY > FULL SCALE", "ALLARME OVERFLOW IMPULSI", "IMP/FREQ>P.E.",
      "FCIA PLSO>FDOESC"}},
    {5, {"INPUT NOISY", "ERRORE INGRESSI", "ERREUR SIGNAL", "ERROR EN SENAL"}},
    {6, {"EMPTY PIPE", "TUBO VUOTO", "TUYAUTERIE VIDE", "TUBO VACIO"}},
    {7, {"EXCITATION FAIL", "ECCITAZIONE INTERROTTA", "DEF. EXCITATION", "FALTA EXCITATION"}},
    {100, {"NO ALARMS", "NESSUN ALLARME", "PAS D'ALARME", "NINGUNA ALARMA"}},
    {101, {"SYSTEM STARTUP", "AVVIO SISTEMA", "DEMARRAGE", "ARRANQUE"}},
};
// Batch converters.
const TextRow kAlarmBatchRows[] = {
    {0, {"BATCH ALARM", "ALLARME DOSAGGIO", "ALARME LOT", "ALARMA DE BATCH"}},
};
// Converters with temperature sensors.
const TextRow kAlarmTemperatureRows[] = {
    {0,
     {"TEMPERATURE SENSOR FAIL", "ERRORE SENSORI RTD", "ERROR CAPTEUR TEMP.", "ERR.TEMP.SENSOR"}},
};
// Current loop and power supply.
const TextRow kAlarmLoopAndSupplyRows[] = {
    {16, {"CURRENT LOOP OPEN", "USCITA CORRENTE APERTA", "SORT.4/20 OUVERT", "SAL.4/20 ABIERTA"}},
    {17, {"POWER SUPPLY FAIL", "ERRORE ALIMENTAZIONE", "DEF. ALIMENT.", "FALTA ALIMENT."}},
};
// Thermal energy converter: power, delta T and the two temperatures.
const TextRow kAlarmThermalRows[] = {
    {8,
     {"ALARM MAX THERMAL POWER", "ALLARME MAX POTENZA TERMICA", "ALARME MAX PUISS.",
      "ALARMA MAX ENERGIA"}},
    {9,
     {"ALARM  MIN THERMAL POWER", "ALLARME MIN POTENZA TERMICA", "ALARME MIN PUISS.",
      "ALARMA MIN ENERGIA"}},
    {10, {"ALARM MAX DELTA T", "ALLARME MAX DELTA T", "ALARME MAX DELTA T", "ALARMA MAX DELTA T"}},
    {11, {"ALARM MIN DELTA T", "ALLARME MIN DELTA T", "ALARME MIN DELTA T", "ALARMA MIN DELTA T"}},
    {12, {"ALARM MAX T1", "ALLARME MAX T1", "ALARME MAX TEMP. T1", "ALARMA MAX TEMP. T1"}},
    {13, {"ALARM MIN T1", "ALLARME MIN T1", "ALARME MIN TEMP. T1", "ALARMA MIN TEMP. T1"}},
    {14, {"ALARM MAX T2", "ALLARME MAX T2", "ALARME MAX TEMP. T2", "ALARMA MAX TEMP. T2"}},
    {15, {"ALARM MIN T2", "ALLARME MIN T2", "ALARME MIN TEMP. T2", "ALARMA MIN TEMP. T2"}},
};
// Battery and the communication modules' events.
const TextRow kAlarmModuleRows[] = {
    {17,
     {"POWER SUPPLY FAIL / BATTERY LOW", "ERRORE ALIMENTAZIONE / BATTERY LOW",
      "DEF. ALIMENT. / BATTERY LOW", "FALTA ALIMENT. / BATTERY LOW"}},
    {18, {"EMAIL SENT", "EMAIL INVIATA", "EMAIL ENVOYE", "EMAIL ENVIO"}},
    {19, {"SMS RECEIVED", "SMS RICEVUTO", "SMS RECU", "SMS RECIBIDOS"}},
    {20, {"EMAIL FAILED", "EMAIL FALLITA", "EMAIL ECHOUE", "EMAIL FALLO"}},
    {21, {"SMS NOT AUTH", "SMS NON AUTOR", "SMS NON AUTOR", "SMS NO AUTOR"}},
    {22, {"CLOCK SYNC.OK", "SINCR.OROL.OK", "HORL.SYNCH.OK", "RELOJ SINC.OK"}},
};
// Rows 1 to 7 plus 100 and 101. This part belongs to every group, so the no-alarm and start-up
// texts are always loaded.
const std::span<const TextRow> kAlarmFlow(kAlarmFlowRows);
// Row 0 for the batch group only. Row 0 of the temperature part never shares a group with it, so
// neither overwrites the other.
const std::span<const TextRow> kAlarmBatch(kAlarmBatchRows);
// Row 0 for the thermal group and the group chosen by isQx784Family.
const std::span<const TextRow> kAlarmTemperature(kAlarmTemperatureRows);
// Rows 16 and 17 for the batch and thermal groups. The module part also has a row 17, but the two
// are never loaded together.
const std::span<const TextRow> kAlarmLoopAndSupply(kAlarmLoopAndSupplyRows);
// Rows 8 to 15, loaded only for the thermal energy group.
const std::span<const TextRow> kAlarmThermal(kAlarmThermalRows);
// Rows 17 to 22, loaded only for the group chosen by isQx784Family, where row 17 also names the
// battery.
const std::span<const TextRow> kAlarmModule(kAlarmModuleRows);

// Each row gives the model string, the index in g_strFlowLabel and the four texts. A model with no
// rows here leaves the table as it was.
const FlowLabelRow kFlowLabelRows[] = {
    {"QX 741", 1, {"Flow rate", "Portata", "Debit", "Caudal"}},
    {"QX 742", 1, {"FLOW", "PORTATA", "DEBIT", "CAUDAL"}},
    {"QX 742", 2, {"POWER", "POTENZA", "PUISS.", "ENERGIA"}},
    {"QX 742", 3, {"DELTA T", "DELTA T", "DELTA T", "DELTA T"}},
    {"QX 742", 4, {"TEMP.T1", "TEMP.T1", "TEMP.T1", "TEMP.T1"}},
    {"QX 742", 5, {"TEMP.T2", "TEMP.T2", "TEMP.T2", "TEMP.T2"}},
};
// s_LoadFlowLabels scans this whole list and keeps the rows whose model equals g_strModel.
const std::span<const FlowLabelRow> kFlowLabels(kFlowLabelRows);

}  // namespace ostrel::text_data
