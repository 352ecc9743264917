// The item view shown in the vault screen's detail pane for /vault/<id>.
export function ItemViewScreen({ id }: { id: string }) {
  return <section data-item-id={id} />;
}
