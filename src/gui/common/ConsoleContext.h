#pragma once

class Clock;
class EmployeeLogin;
class Languages;
class MessageMonitorList;
class OperatorDialogs;
class TkxServerDataSet;
class TServer;

// What the console's windows work with, handed to each when it is made: the station server and its
// data set, the texts and the program-wide notifications, the employee on duty, the dialogs that
// ask and tell the operator, and the clock. Everything here outlives every window.
struct ConsoleContext
{
    TServer &server;
    TkxServerDataSet &dataSet;
    Languages &languages;
    MessageMonitorList &notifications;
    EmployeeLogin &employee;
    OperatorDialogs &dialogs;
    const Clock &clock;
};
