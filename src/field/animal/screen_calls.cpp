/*
 * Keeps the one shared set of screen calls, built on first use.
 */
#include "field/animal/screen_calls.h"

AnimalScreenCalls& AnimalScreenCalls::get() {
    static AnimalScreenCalls calls;
    return calls;
}
