// inventory program
