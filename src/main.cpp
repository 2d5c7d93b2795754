// Tessimo: ranks NUMBERS3 numbers by expected payout. Every number is equally likely to be
// drawn; the program picks those that pay more when they win.

#include "app/CSampleThreadApp.h"
#include "app/UserMessages.h"

int main(int argc, char** argv) {
    tessimo::CSampleThreadApp app(argc, argv);
    tessimo::MessageBoxes messages;
    return app.Run(messages);
}
