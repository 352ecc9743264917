// What other features may use of the generators feature.
export { GeneratorDialog } from './GeneratorDialog';
