export const phase = 'start';
