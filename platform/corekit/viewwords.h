// What the drawing of the Model and Order modules shows: the display words of
// the model and of the order (0 nothing, 1 the whole model or order, -1 one
// part) and the end of a running view action.
#pragma once

int is_display_model(void);
void set_display_model(int v);
int is_display_order(void);
void set_display_order(int v);
// Ends a running pick task of the view (zoom box, pan) before the pane
// changes what is shown.
void exitView(void);
